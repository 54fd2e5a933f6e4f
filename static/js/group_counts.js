// Groups and members of both lists, in the words of the group panels: "2개 · 5명".

export function group_counts(state) {
  const count = (kind, list) => ({
    groups: state.group_status[kind].groups.length,
    members: Array.isArray(state[list]) ? state[list].length : 0,
  });
  const sep = count("sep", "sep_data");
  const join = count("join", "join_data");
  return {
    groups: sep.groups + join.groups,
    members: sep.members + join.members,
    sep: `${sep.groups}개 · ${sep.members}명`,
    join: `${join.groups}개 · ${join.members}명`,
  };
}
