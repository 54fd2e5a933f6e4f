// What the service says about the loaded roster and the group lists: how the
// assignment groups the entries and which roster students each one names, and
// which scores it cannot read. The page marks and counts by these replies
// instead of repeating the assignment's rules, and takes them into its state
// together with the roster or list they describe. A status the service
// refuses (its message shown) counts as none.

import { send } from "./api.js";
import { NO_GROUP_STATUS } from "./state.js";

// { group_status, unreadable_scores } for the roster and lists the service holds now.
export async function read_roster_checks() {
  const [group_status, score_status] = await Promise.all([read_group_status(), send("GET", "/api/score_status")]);
  return { group_status, unreadable_scores: score_status.ok === false ? [] : score_status.unreadable };
}

export async function read_group_status() {
  const status = await send("GET", "/api/group_status");
  return status.ok === false ? NO_GROUP_STATUS : status;
}
