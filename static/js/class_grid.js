// The class cards of a result, one per class, kept from one result to the
// next. A card stays with its students: when classes change places, their
// cards are moved; when students move, only the cards they left or joined are
// rewritten; undo shows the difference between the lists in the same way. A
// scrolled list, or a window of another height, draws the rows then in view.

import { place_children } from "./children.js";
import { ClassCard } from "./class_card.js";
import { student_text } from "./student_row.js";

export class ClassGrid {
  // decorate(element, key): marks a row element each time it is drawn.
  constructor(element, decorate) {
    this.element = element;
    this.decorate = decorate;
    this.cards = [];
    // The cards whose lists were scrolled since the last frame, or all after a resize.
    this.to_draw = new Set();
    // Scrolling does not bubble, but it passes the grid on its way to a list.
    element.addEventListener("scroll", (event) => this.draw_soon([this.card_of(event.target)]), {
      capture: true,
      passive: true,
    });
    window.addEventListener("resize", () => this.draw_soon(this.cards));
  }

  // stats: one statistics row per class; rows_by_class: the result rows of
  // each class; figures: what the service shows beside each class
  // (/api/class_figures), undefined where it sent none.
  show(stats, rows_by_class, figures) {
    const texts = rows_by_class.map((rows) => rows.map(student_text).join("\u0001"));
    const cards = this.cards_for(texts);
    const with_others = figures.some((figure) => figure?.others > 0);
    place_children(this.element, cards.map((card) => card.element));
    cards.forEach((card, index) => {
      card.show_place(index, cards.length, stats[index]["학급"]);
      card.show_stats(stats[index], figures[index], with_others);
      card.show_students(rows_by_class[index], texts[index]);
    });
    this.cards = cards;
  }

  // The card an element lies in, or undefined.
  card_of(element) {
    const card_element = element.closest?.(".class-card");
    return this.cards.find((card) => card.element === card_element);
  }

  // Where the student with this key is: { card, position }, or null.
  find(key) {
    for (const card of this.cards) {
      const position = card.position_of(key);
      if (position >= 0) return { card, position };
    }
    return null;
  }

  draw_soon(cards) {
    const first = this.to_draw.size === 0;
    for (const card of cards) if (card) this.to_draw.add(card);
    if (!first || this.to_draw.size === 0) return;
    requestAnimationFrame(() => {
      const cards = [...this.to_draw];
      this.to_draw.clear();
      // Everything is read before anything is written.
      const shown = cards.filter((card) => this.cards.includes(card));
      const tops = shown.map((card) => card.list.scrollTop);
      shown.forEach((card, index) => card.scrolled(tops[index]));
    });
  }

  // The card for each class: the one that shows its students already (at its
  // own place first), else the card at its place that no other class took,
  // else a new one.
  cards_for(texts) {
    const free = new Set(this.cards);
    const cards = texts.map((text, index) => {
      const card = this.cards[index];
      if (card?.students_text !== text) return null;
      free.delete(card);
      return card;
    });
    texts.forEach((text, index) => {
      if (cards[index]) return;
      const moved = [...free].find((card) => card.students_text === text);
      if (!moved) return;
      free.delete(moved);
      cards[index] = moved;
    });
    return cards.map((card, index) => {
      if (card) return card;
      const same_place = this.cards[index];
      if (same_place && free.has(same_place)) {
        free.delete(same_place);
        return same_place;
      }
      return new ClassCard(this.decorate);
    });
  }
}
