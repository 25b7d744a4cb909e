# Run by CPack between its install into the staging folder and the packing: the layout Debian asks of
# a package of section games.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")

# Games live in /usr/games; from there the programs find the data in ../share/velmora as from bin/.
file(RENAME "${usr}/bin" "${usr}/games")

file(STRINGS "${CPACK_VELMORA_CHANGELOG}" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "${CPACK_VELMORA_CHANGELOG} begins with no entry for ${CPACK_PACKAGE_VERSION}")
endif()
file(COPY "${CPACK_VELMORA_CHANGELOG}" DESTINATION "${doc}")

# Man pages and the changelog compressed with gzip -9n: no name or time stored, so the same text
# gives the same bytes.
file(GLOB pages "${usr}/share/man/man*/*")
foreach(file ${pages} "${doc}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed")
  endif()
endforeach()
