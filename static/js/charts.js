// Two small SVG charts of the class statistics: the class averages against
// the 15-point limit, and boys and girls per class.

import { one_decimal } from "./format.js";
import { html } from "./html.js";

export const SPREAD_LIMIT = 15;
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

function class_labels(stats) {
  const every = Math.ceil(stats.length / 24);
  return stats.map((row, index) => {
    if (index % every !== 0) return "";
    const { center } = slot(index, stats.length);
    return html`<text class="axis-label" x="${center}" y="${HEIGHT - 8}" text-anchor="middle">${row["학급"]}</text>`;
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

// The spread of the class averages as the verification judges it.
export function average_spread(stats) {
  const averages = stats.map((row) => Number(row["평균"]) || 0);
  const max = Math.max(...averages);
  const min = Math.min(...averages);
  return { max, min, diff: max - min, ok: max - min <= SPREAD_LIMIT };
}

export function averages_chart(stats) {
  const { max, min } = average_spread(stats);
  const step = nice_step(Math.max(max, min + SPREAD_LIMIT) + 5 - Math.max(0, min - 10));
  const lo = Math.max(0, Math.floor((min - 10) / step) * step);
  const hi = Math.ceil((Math.max(max, min + SPREAD_LIMIT) + 5) / step) * step;
  const y_of = (value) => PAD.top + PLOT_H * (1 - (value - lo) / (hi - lo));
  const band_top = y_of(min + SPREAD_LIMIT);
  const bars = stats.map((row, index) => {
    const value = Number(row["평균"]) || 0;
    const { x, bar, center } = slot(index, stats.length);
    const y = y_of(Math.max(value, lo));
    const outside = value > min + SPREAD_LIMIT;
    return html`<g><title>${row["학급"]} 평균 ${one_decimal(value)}점</title>
        <rect class="bar${outside ? " bar-outside" : ""}" data-class-index="${index}" x="${x}" y="${y}" width="${bar}" height="${PLOT_H + PAD.top - y}" rx="3"/>
        ${stats.length <= 16 ? html`<text class="bar-value" x="${center}" y="${y - 4}" text-anchor="middle">${one_decimal(value)}</text>` : ""}</g>`;
  });
  return html`<svg class="chart" viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" aria-label="반별 평균 성적과 15점 허용 범위">
    ${grid_lines(lo, hi, step, y_of)}
    <rect class="band" x="${PAD.left}" y="${band_top}" width="${PLOT_W}" height="${y_of(min) - band_top}"/>
    <line class="band-edge" x1="${PAD.left}" x2="${WIDTH - PAD.right}" y1="${band_top}" y2="${band_top}"/>
    ${bars}
    ${class_labels(stats)}
  </svg>`;
}

export function gender_chart(stats) {
  const most = Math.max(1, ...stats.map((row) => Number(row["총원"]) || 0));
  const step = nice_step(most);
  const hi = Math.ceil(most / step) * step;
  const y_of = (value) => PAD.top + PLOT_H * (1 - value / hi);
  const bars = stats.map((row, index) => {
    const boys = Number(row["남"]) || 0;
    const girls = Number(row["여"]) || 0;
    const { x, bar, center } = slot(index, stats.length);
    const y_boys = y_of(boys);
    const y_all = y_of(boys + girls);
    const labels =
      stats.length <= 16
        ? html`<text class="bar-value" x="${center}" y="${y_all - 4}" text-anchor="middle">${boys}·${girls}</text>`
        : "";
    return html`<g><title>${row["학급"]} 남 ${boys}명, 여 ${girls}명</title>
        <rect class="bar-boys" x="${x}" y="${y_boys}" width="${bar}" height="${PLOT_H + PAD.top - y_boys}"/>
        <rect class="bar-girls" x="${x}" y="${y_all}" width="${bar}" height="${y_boys - y_all}"/>
        ${labels}</g>`;
  });
  return html`<svg class="chart" viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" aria-label="반별 남녀 학생 수">
    ${grid_lines(0, hi, step, y_of)}
    ${bars}
    ${class_labels(stats)}
  </svg>`;
}
