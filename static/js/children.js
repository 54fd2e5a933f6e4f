// Puts elements into a parent in order with as few changes as it takes.

// Makes `elements` the children of `parent`, in this order: elements already
// in place stay, the others are moved or inserted there, and the children
// that are not among them are removed.
export function place_children(parent, elements) {
  let cursor = parent.firstElementChild;
  for (const element of elements) {
    if (element === cursor) cursor = cursor.nextElementSibling;
    else parent.insertBefore(element, cursor);
  }
  while (cursor) {
    const next = cursor.nextElementSibling;
    cursor.remove();
    cursor = next;
  }
}
