// Boys, girls and everybody else, as the assignment tells them apart: "성별"
// exactly "남" or exactly "여" (untrimmed); any other value is neither. The
// page needs it for every student it marks; the service's rule (gender_of)
// and this one are tested against one table (tests/shared/gender_cases.json).
// Figures of classes come from the service (/api/class_figures).

export function gender_kind(value) {
  if (value === "남") return "boy";
  if (value === "여") return "girl";
  return "other";
}

// { boys, girls, others } among the students.
export function gender_counts(students) {
  const counts = { boys: 0, girls: 0, others: 0 };
  for (const student of students) {
    const kind = gender_kind(student["성별"]);
    if (kind === "boy") counts.boys++;
    else if (kind === "girl") counts.girls++;
    else counts.others++;
  }
  return counts;
}
