# Writes the manual page with the program's version in the footer of its .TH line.
# cmake -DSOURCE=davazad.1 -DTARGET=out/davazad.1 -DVERSION=1.07 -P man_page_version.cmake
file(READ "${SOURCE}" page)
string(REGEX MATCH "^\\.TH [^\"\n]*\"[^\"\n]*\" \"davazad[^\"\n]*\"" heading "${page}")
if(NOT heading)
  message(FATAL_ERROR "${SOURCE}: the first line is not .TH NAME SECTION \"DATE\" \"davazad\" ...")
endif()
string(REGEX REPLACE "\"davazad[^\"]*\"$" "\"davazad ${VERSION}\"" versioned "${heading}")
string(LENGTH "${heading}" length)
string(SUBSTRING "${page}" ${length} -1 rest)
file(WRITE "${TARGET}.new" "${versioned}${rest}")
file(RENAME "${TARGET}.new" "${TARGET}")
