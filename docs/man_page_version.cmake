# Writes the manual page with the program's version in the footer of its .TH line
# and the date of the release in its date field.
# cmake -DSOURCE=davazad.1 -DTARGET=out/davazad.1 -DVERSION=1.07 -DDATE=2027-01-04 -P man_page_version.cmake
file(READ "${SOURCE}" page)
string(REGEX MATCH "^\\.TH [^\"\n]*\"[^\"\n]*\" \"davazad[^\"\n]*\"" heading "${page}")
if(NOT heading)
  message(FATAL_ERROR "${SOURCE}: the first line is not .TH NAME SECTION \"DATE\" \"davazad\" ...")
endif()
string(REGEX REPLACE "^(\\.TH [^\"\n]*)\"[^\"\n]*\" \"davazad[^\"]*\"$" "\\1\"${DATE}\" \"davazad ${VERSION}\""
       versioned "${heading}")
string(LENGTH "${heading}" length)
string(SUBSTRING "${page}" ${length} -1 rest)
file(WRITE "${TARGET}.new" "${versioned}${rest}")
file(RENAME "${TARGET}.new" "${TARGET}")
