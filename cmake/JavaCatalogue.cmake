# cmake -DMSGFMT=... -DPO=lang.po -DLANGUAGE=lang -DOUTPUT_DIR=dir -P JavaCatalogue.cmake
# Makes the converter's Catalogue_LANGUAGE class from a message catalogue.
# msgfmt refuses to write into a package folder that exists, so it writes
# into one of its own first. Its class has a raw Enumeration, which the
# converter's -Werror refuses: the class says that those warnings are msgfmt's.
set(scratch ${OUTPUT_DIR}/msgfmt-${LANGUAGE})
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(
  COMMAND ${MSGFMT} --check --java2 --source -r org.vexora.toolboxes.quillmorph.core.Catalogue
    -l ${LANGUAGE} -d ${scratch} ${PO}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "msgfmt could not compile ${PO}")
endif()
set(package org/vexora/toolboxes/quillmorph/core)
file(READ ${scratch}/${package}/Catalogue_${LANGUAGE}.java text)
string(REPLACE "public class Catalogue_" "@SuppressWarnings({\"rawtypes\", \"unchecked\"})\npublic class Catalogue_"
  text "${text}")
file(WRITE ${OUTPUT_DIR}/${package}/Catalogue_${LANGUAGE}.java "${text}")
file(REMOVE_RECURSE ${scratch})
