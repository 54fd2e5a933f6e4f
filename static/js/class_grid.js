// The class cards of a result, one per class, kept from one result to the
// next. A card stays with its students: when classes change places, their
// cards are moved; when students move, only the cards they left or joined are
// rewritten; undo shows the difference between the lists in the same way.

import { place_children } from "./children.js";
import { ClassCard } from "./class_card.js";
import { student_text } from "./student_row.js";

export class ClassGrid {
  constructor(element) {
    this.element = element;
    this.cards = [];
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
      return new ClassCard();
    });
  }
}
