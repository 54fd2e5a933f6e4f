// The views of the page, in the order of their tabs in the sidebar. An entry
// is all the page needs to know of a view: its tab (label, icon and the count
// beside it) and the set-up of its section, which the view fills and keeps
// itself. Adding a view is one entry here, its module and its style sheet.

import { group_counts } from "./group_counts.js";
import { setup_groups_view } from "./groups_view.js";
import { html } from "./html.js";
import { setup_import_view } from "./import_view.js";
import { setup_result_view } from "./result_view.js";
import { setup_roster_view } from "./roster_view.js";
import { setup_score_merge_view } from "./score_merge_view.js";

export const VIEWS = [
  {
    name: "roster",
    label: "명단",
    icon: html`<circle cx="9" cy="8" r="3.5"/><path d="M2.5 20c.8-4 3.4-6 6.5-6s5.7 2 6.5 6M16 5.5a3 3 0 010 5.5M18 14c2 .8 3.2 2.8 3.5 6"/>`,
    setup: setup_roster_view,
    count: (state) => ({ text: state.student_list.length || "" }),
  },
  {
    name: "import",
    label: "미리 보기",
    icon: html`<path d="M4 4h11l5 5v11H4z"/><path d="M14 4v6h6M8 14h8M8 17h5"/>`,
    setup: setup_import_view,
    count: (state) => ({ text: state.import_preview ? "확인" : "", title: state.import_preview ? "불러오기 전에 확인할 명단이 있습니다" : "" }),
  },
  {
    name: "scores",
    label: "성적 합치기",
    icon: html`<path d="M5 4h9l5 5v11H5z"/><path d="M9 13l2 2 4-4"/>`,
    setup: setup_score_merge_view,
    count: (state) => ({ text: state.score_preview ? "확인" : "", title: state.score_preview ? "합치기 전에 확인할 성적 파일이 있습니다" : "" }),
  },
  {
    name: "groups",
    label: "그룹",
    icon: html`<rect x="3" y="4" width="7.5" height="7.5" rx="2"/><rect x="13.5" y="4" width="7.5" height="7.5" rx="2"/><rect x="3" y="14.5" width="18" height="5.5" rx="2"/>`,
    setup: setup_groups_view,
    count: (state) => {
      const groups = group_counts(state);
      if (!groups.members) return { text: "" };
      return { text: `${groups.groups}개 · ${groups.members}명`, title: `분리 그룹 ${groups.sep}, 통합 그룹 ${groups.join}` };
    },
  },
  {
    name: "result",
    label: "배정 결과",
    icon: html`<path d="M4 20V10M10 20V4M16 20v-7M21 20H3"/>`,
    setup: setup_result_view,
    count: (state) => ({ text: state.result?.stats.length ? `${state.result.stats.length}반` : "" }),
  },
];

// The view the page opens on: the result once there is one, the groups once
// a roster is loaded, else the roster.
export function opening_view(state) {
  if (state.result) return "result";
  return state.student_list.length ? "groups" : "roster";
}
