# Gathers the lines that test::ReportRatio printed into one table, below all other output.

$1 == "ratio" {
  rows[++count] = $0
  if (length($2) > width) width = length($2)
  next
}

{ print }

END {
  format = "%-" width "s  %10s  %10s  %10s  %s\n"
  printf "\n" format, "ratio", "measured", "limit", "goal", "verdict"
  for (row = 1; row <= count; ++row) {
    split(rows[row], cell, "\t")
    printf format, cell[2], cell[3], cell[4], cell[5], cell[6]
  }
}
