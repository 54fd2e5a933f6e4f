// Separation and join groups side by side, built member by member. Entries
// are grouped as the assignment groups them, and a member that names no
// roster student, or several, is marked: both from the service's group status.

import { register_actions, run_action } from "./action_registry.js";
import { GROUP_KINDS, add_group_member, add_group_members, clear_all_groups, clear_group_list, remove_group_member } from "./actions.js";
import { show_field_message, whole_number_in } from "./field_messages.js";
import { cell_text } from "./format.js";
import { html, set_html } from "./html.js";
import { state, subscribe } from "./state.js";

const PANEL_TEXT = {
  sep: { hint: "서로 다른 반에 배정할 학생들입니다.", empty: "아직 분리 그룹이 없습니다." },
  join: { hint: "같은 반에 배정할 학생들입니다.", empty: "아직 통합 그룹이 없습니다." },
};

let view;

export function setup_groups_view(section) {
  view = section;
  set_html(
    view,
    html`
    <div class="view-head">
      <div>
        <h1>분리 · 통합 그룹</h1>
        <p class="view-sub">이름만 넣어도 됩니다. 같은 이름의 학생이 여럿이면 고르는 창이 열립니다.</p>
      </div>
      <button type="button" class="btn btn-quiet" data-action="clear-all-groups">모든 그룹 비우기</button>
    </div>
    <datalist id="roster-names"></datalist>
    <div class="group-columns">${Object.keys(GROUP_KINDS).map(panel_html)}</div>`,
  );

  for (const form of view.querySelectorAll(".member-form")) {
    form.elements.group.addEventListener("input", () => (form.dataset.chosen = "1"));
    form.elements.name.addEventListener("paste", (event) => paste_names(form, event));
  }
  register_actions({
    "add-member": add_member,
    "add-members": add_members,
    "remove-member": (button) => remove_group_member(button.dataset.kind, entries_of(button.dataset.kind)[Number(button.dataset.index)]),
    "clear-list": (button) => clear_group_list(button.dataset.kind),
    "clear-all-groups": clear_all_groups,
    "new-group": (button) => start_group(button.dataset.kind, next_group_number(entries_of(button.dataset.kind))),
    "pick-group": (button) => start_group(button.dataset.kind, button.dataset.group),
  });
  subscribe((changed) => {
    if (changed.has("student_list")) render_names();
    if (!changed.has("group_status")) return;
    for (const kind of Object.keys(GROUP_KINDS)) render_groups(kind);
  });
}

function panel_html(kind) {
  const { title } = GROUP_KINDS[kind];
  return html`
    <section class="panel group-panel group-${kind}" data-kind="${kind}" aria-labelledby="group-title-${kind}">
      <header class="panel-head">
        <div>
          <h2 id="group-title-${kind}">${title} <span class="count-badge" data-count></span></h2>
          <p class="panel-hint">${PANEL_TEXT[kind].hint}</p>
        </div>
        <div class="panel-tools">
          <button type="button" class="btn btn-quiet btn-small" data-action="new-group" data-kind="${kind}">새 그룹 시작</button>
          <button type="button" class="btn btn-quiet btn-small" data-action="clear-list" data-kind="${kind}">비우기</button>
        </div>
      </header>
      <form class="member-form" data-action="add-member" data-kind="${kind}" autocomplete="off" novalidate>
        <label class="field field-group">그룹
          <input name="group" type="number" min="1" step="1" value="1">
        </label>
        <label class="field field-name">이름
          <input name="name" type="text" list="roster-names" placeholder="학생 이름">
        </label>
        <label class="field field-small">반
          <input name="ban" type="text" inputmode="numeric" placeholder="선택">
        </label>
        <label class="field field-small">번호
          <input name="bun" type="text" inputmode="numeric" placeholder="선택">
        </label>
        <button type="submit" class="btn btn-primary">추가</button>
      </form>
      <div class="group-list" data-groups="${kind}"></div>
    </section>`;
}

// The assignment's groups in its order, each with its entries ({ entry,
// index, status }); entries without a group id, which it passes over, last.
// Ids of different kinds (the number 1 and the text "1") show the same label
// but make different groups: such groups are marked as twins.
function grouped(kind, entries) {
  const { entries: statuses, groups } = state.group_status[kind];
  const member = (index) => ({ entry: entries[index], index, status: statuses[index] });
  const ungrouped = statuses.flatMap((status, index) => (status.group === null ? [index] : []));
  const labels = groups.map((group) => group.label);
  const twin = (label) => labels.indexOf(label) !== labels.lastIndexOf(label);
  return [
    ...groups.map((group) => ({ label: group.label, twin: twin(group.label), members: group.entries.map(member) })),
    ...(ungrouped.length ? [{ label: null, members: ungrouped.map(member) }] : []),
  ];
}

function next_group_number(entries) {
  const numbers = entries.map((entry) => Number(entry["그룹"])).filter(Number.isFinite);
  return numbers.length ? Math.floor(Math.max(...numbers)) + 1 : 1;
}

function render_names() {
  const names = new Set(state.student_list.map((student) => cell_text(student["이름"]).trim()).filter(Boolean));
  set_html(view.querySelector("#roster-names"), html`${[...names].map((name) => html`<option value="${name}">`)}`);
}

// The entries of one list; a list that is not an array shows as empty.
function entries_of(kind) {
  const entries = state[GROUP_KINDS[kind].list];
  return Array.isArray(entries) ? entries : [];
}

function render_groups(kind) {
  const entries = entries_of(kind);
  const panel = view.querySelector(`.group-panel[data-kind="${kind}"]`);
  const groups = grouped(kind, entries);
  const form = panel.querySelector(".member-form");
  if (!entries.length) delete form.dataset.chosen;
  if (!form.dataset.chosen) form.elements.group.value = next_group_number(entries);
  const group_count = state.group_status[kind].groups.length;
  const unsure = state.group_status[kind].entries.filter((status) => status.matches !== 1).length;
  set_html(
    panel.querySelector("[data-count]"),
    entries.length
      ? html`${group_count}개 · ${entries.length}명${unsure ? html` <span class="unsure-count">· 확인 필요 ${unsure}명</span>` : ""}`
      : html``,
  );
  set_html(
    panel.querySelector(`[data-groups="${kind}"]`),
    groups.length
      ? html`${groups.map((group) => group_html(kind, group))}`
      : html`<p class="group-empty">${PANEL_TEXT[kind].empty}<br>위에서 그룹 번호와 학생 이름을 넣고 추가하세요.</p>`,
  );
}

// What a member that names no roster student, or several, is marked with.
function match_flag(matches) {
  if (matches === 0) return { text: "명단에 없음", hint: "명단에 이 학생이 없어 배정할 때 그룹 조건에서 빠집니다." };
  return {
    text: `같은 이름 ${matches}명`,
    hint: "같은 이름의 학생이 여럿이라 누구인지 알 수 없어 배정할 때 그룹 조건에서 빠집니다. 빼고 다시 넣어 학생을 고르세요.",
  };
}

const TWIN_NOTE = html`<span class="group-twin" title="그룹 번호가 숫자와 글자로 따로 들어 있어 배정에서 다른 그룹이 됩니다. 한 그룹이어야 하면 빼고 같은 번호로 다시 넣으세요.">번호가 같은 다른 그룹</span>`;

function group_html(kind, group) {
  const named = group.label !== null;
  const title = named ? `${group.label}그룹` : "그룹 번호 없음";
  const members = group.members.map(({ entry, index, status }) => {
    const place = [entry["반"], entry["번호"]].some((v) => cell_text(v) !== "")
      ? html`<span class="member-place">${cell_text(entry["반"])}반 ${cell_text(entry["번호"])}번</span>`
      : "";
    const flag = status.matches === 1 ? null : match_flag(status.matches);
    return html`<li class="member${flag ? " is-unsure" : ""}" title="${flag?.hint ?? ""}">
          <span class="member-name">${cell_text(entry["이름"])}</span>${place}
          ${flag ? html`<span class="member-flag">${flag.text}</span>` : ""}
          <button type="button" class="icon-btn" data-action="remove-member" data-kind="${kind}" data-index="${index}"
            aria-label="${cell_text(entry["이름"])} 빼기" title="그룹에서 빼기">×</button>
        </li>`;
  });
  // The form sends whole numbers: it adds to a group that holds one as its id.
  const number = group.members.map(({ entry }) => entry["그룹"]).find((id) => Number.isInteger(id) && id >= 1);
  const pick =
    number === undefined
      ? ""
      : html`<button type="button" class="btn btn-quiet btn-small" data-action="pick-group" data-kind="${kind}" data-group="${number}">이 그룹에 추가</button>`;
  return html`<article class="group-card">
      <header><h3>${title}</h3><span class="muted">${group.members.length}명</span>${group.twin ? TWIN_NOTE : ""}${pick}</header>
      <ul class="member-list">${members}</ul>
    </article>`;
}

// The form's group number, or null when it is none (the field then says why).
function group_number_in(form) {
  return whole_number_in(form.elements.group, {
    min: 1,
    missing: "그룹 번호를 입력하세요.",
    wrong: "그룹 번호는 1 이상의 정수로 입력하세요.",
  });
}

async function add_member(form) {
  const kind = form.dataset.kind;
  const group = group_number_in(form);
  if (group === null) return;
  const entry = {
    "그룹": group,
    "반": form.elements.ban.value.trim(),
    "번호": form.elements.bun.value.trim(),
    "이름": form.elements.name.value.trim(),
  };
  if (!entry["이름"]) {
    show_field_message(form.elements.name, "학생 이름을 입력하세요.");
    return;
  }
  form.dataset.chosen = "1";
  if (await add_group_member(kind, entry)) {
    form.elements.name.value = "";
    form.elements.ban.value = "";
    form.elements.bun.value = "";
  }
  form.elements.name.focus();
}

// Names copied from a column (or a row) of a spreadsheet come one per line, or
// separated by tabs or commas: each is added on its own.
function paste_names(form, event) {
  const names = [...new Set(event.clipboardData.getData("text").split(/[\r\n\t,]+/).map((name) => name.trim()))].filter(Boolean);
  if (names.length < 2) return;
  event.preventDefault();
  run_action("add-members", form, names);
}

async function add_members(form, names) {
  const group = group_number_in(form);
  if (group === null) return;
  form.dataset.chosen = "1";
  await add_group_members(form.dataset.kind, group, names);
  form.elements.name.focus();
}

function start_group(kind, number) {
  const form = view.querySelector(`.member-form[data-kind="${kind}"]`);
  form.elements.group.value = number;
  form.dataset.chosen = "1";
  form.elements.name.focus();
}
