// Two small SVG charts of the classes: the class averages against the limit
// of their spread, and boys, girls and others per class, both from what the
// service decided (/api/class_figures). A chart is drawn whole
// when the number of classes or its scale changes; otherwise only its marks
// (bars, their values and titles, the band of allowed averages) are rewritten
// where they changed, so that a move touches the marks of the classes it changed.

import { one_decimal } from "./format.js";
import { html, set_html } from "./html.js";

const WIDTH = 560;
const HEIGHT = 210;
const PAD = { left: 34, right: 10, top: 14, bottom: 26 };
const PLOT_W = WIDTH - PAD.left - PAD.right;
const PLOT_H = HEIGHT - PAD.top - PAD.bottom;

function slot(index, count) {
  const step = PLOT_W / count;
  const bar = Math.min(34, step * 0.62);
  return { x: PAD.left + step * index + (step - bar) / 2, bar, center: PAD.left + step * (index + 0.5) };
}

function class_labels(labels) {
  const every = Math.ceil(labels.length / 24);
  return labels.map((label, index) => {
    if (index % every !== 0) return "";
    const { center } = slot(index, labels.length);
    return html`<text class="axis-label" x="${center}" y="${HEIGHT - 8}" text-anchor="middle">${label}</text>`;
  });
}

// A round step that divides a range into about four to six parts.
function nice_step(range) {
  const steps = [1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500];
  return steps.find((step) => range / step <= 6) ?? Math.ceil(range / 6 / 100) * 100;
}

function grid_lines(lo, hi, step, y_of) {
  const lines = [];
  for (let value = lo; value <= hi; value += step) {
    const y = y_of(value);
    lines.push(html`<line class="grid" x1="${PAD.left}" x2="${WIDTH - PAD.right}" y1="${y}" y2="${y}"/>
      <text class="axis-label" x="${PAD.left - 6}" y="${y + 3.5}" text-anchor="end">${value}</text>`);
  }
  return lines;
}

// A chart in its container. plan(data) gives the chart's frame (a text that
// changes when anything but the marks does), its marks in the order of the
// elements marked data-mark, and a function that draws the whole chart. A
// mark holds the attributes of its element and, as "text", its text.
class StatsChart {
  constructor(container, plan) {
    this.container = container;
    this.plan = plan;
    this.frame = null;
    this.marks = [];
    this.elements = [];
  }

  show(data) {
    const { frame, marks, draw } = this.plan(data);
    if (frame !== this.frame) {
      set_html(this.container, draw());
      this.frame = frame;
      this.elements = [...this.container.querySelectorAll("[data-mark]")];
    } else {
      marks.forEach((mark, index) => rewrite(this.elements[index], mark, this.marks[index]));
    }
    this.marks = marks;
  }
}

function rewrite(element, mark, before) {
  for (const [name, value] of Object.entries(mark)) {
    if (value === before[name]) continue;
    if (name === "text") element.textContent = value;
    else element.setAttribute(name, value);
  }
}

export function averages_chart(container) {
  return new StatsChart(container, averages_plan);
}

export function gender_chart(container) {
  return new StatsChart(container, gender_plan);
}

// classes: [{ label, average, beyond_limit }], the averages rounded as the
// statistics rows give them; limit: how far above the lowest average the band reaches.
function averages_plan({ classes, limit }) {
  const averages = classes.map(({ average }) => average);
  const max = Math.max(...averages);
  const min = Math.min(...averages);
  const step = nice_step(Math.max(max, min + limit) + 5 - Math.max(0, min - 10));
  const lo = Math.max(0, Math.floor((min - 10) / step) * step);
  const hi = Math.ceil((Math.max(max, min + limit) + 5) / step) * step;
  const y_of = (value) => PAD.top + PLOT_H * (1 - (value - lo) / (hi - lo));
  const band_top = y_of(min + limit);
  const band = { y: band_top, height: y_of(min) - band_top };
  const band_edge = { y1: band_top, y2: band_top };
  const bars = classes.map(({ label, average, beyond_limit }) => {
    const y = y_of(Math.max(average, lo));
    return {
      title: { text: `${label} 평균 ${one_decimal(average)}점` },
      bar: { class: beyond_limit ? "bar bar-outside" : "bar", y, height: PLOT_H + PAD.top - y },
      value: classes.length <= 16 ? { y: y - 4, text: one_decimal(average) } : null,
    };
  });
  const draw = () => html`<svg class="chart" viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" aria-label="반별 평균 성적과 ${limit}점 허용 범위">
    ${grid_lines(lo, hi, step, y_of)}
    <rect class="band" data-mark x="${PAD.left}" y="${band.y}" width="${PLOT_W}" height="${band.height}"/>
    <line class="band-edge" data-mark x1="${PAD.left}" x2="${WIDTH - PAD.right}" y1="${band_edge.y1}" y2="${band_edge.y2}"/>
    ${bars.map(({ title, bar, value }, index) => {
      const slot_of = slot(index, classes.length);
      return html`<g><title data-mark>${title.text}</title>
        <rect class="${bar.class}" data-mark data-class-index="${index}" x="${slot_of.x}" y="${bar.y}" width="${slot_of.bar}" height="${bar.height}" rx="3"/>
        ${value ? html`<text class="bar-value" data-mark x="${slot_of.center}" y="${value.y}" text-anchor="middle">${value.text}</text>` : ""}</g>`;
    })}
    ${class_labels(classes.map(({ label }) => label))}
  </svg>`;
  return {
    frame: [classes.length, lo, hi, step, limit, ...classes.map(({ label }) => label)].join("/"),
    marks: [band, band_edge, ...bars.flatMap(({ title, bar, value }) => (value ? [title, bar, value] : [title, bar]))],
    draw,
  };
}

// classes: [{ label, boys, girls, others }].
function gender_plan(classes) {
  const most = Math.max(1, ...classes.map(({ boys, girls, others }) => boys + girls + others));
  const step = nice_step(most);
  const hi = Math.ceil(most / step) * step;
  const y_of = (value) => PAD.top + PLOT_H * (1 - value / hi);
  const with_others = classes.some(({ others }) => others > 0);
  const bars = classes.map(({ label, boys, girls, others }) => {
    const y_boys = y_of(boys);
    const y_girls = y_of(boys + girls);
    const y_all = y_of(boys + girls + others);
    return {
      title: { text: `${label} 남 ${boys}명, 여 ${girls}명${with_others ? `, 기타 ${others}명` : ""}` },
      boys: { y: y_boys, height: PLOT_H + PAD.top - y_boys },
      girls: { y: y_girls, height: y_boys - y_girls },
      other: { y: y_all, height: y_girls - y_all },
      value: classes.length <= 16 ? { y: y_all - 4, text: [boys, girls, ...(with_others ? [others] : [])].join("·") } : null,
    };
  });
  const draw = () => html`<svg class="chart" viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" aria-label="반별 남녀 학생 수">
    ${grid_lines(0, hi, step, y_of)}
    ${bars.map(({ title, boys, girls, other, value }, index) => {
      const slot_of = slot(index, classes.length);
      return html`<g><title data-mark>${title.text}</title>
        <rect class="bar-boys" data-mark x="${slot_of.x}" y="${boys.y}" width="${slot_of.bar}" height="${boys.height}"/>
        <rect class="bar-girls" data-mark x="${slot_of.x}" y="${girls.y}" width="${slot_of.bar}" height="${girls.height}"/>
        <rect class="bar-other" data-mark x="${slot_of.x}" y="${other.y}" width="${slot_of.bar}" height="${other.height}"/>
        ${value ? html`<text class="bar-value" data-mark x="${slot_of.center}" y="${value.y}" text-anchor="middle">${value.text}</text>` : ""}</g>`;
    })}
    ${class_labels(classes.map(({ label }) => label))}
  </svg>`;
  return {
    frame: [classes.length, hi, step, with_others, ...classes.map(({ label }) => label)].join("/"),
    marks: bars.flatMap(({ title, boys, girls, other, value }) => (value ? [title, boys, girls, other, value] : [title, boys, girls, other])),
    draw,
  };
}
