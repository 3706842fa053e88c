# The editor's pictures are drawn by ostrel-artwork at build time and assembled into the
# target that calls ostrel_embed_artwork, which also gets the generated header
# <ostrel/artwork.h> on its public include path.
#
# Call it from the directory that defines `target`: with Makefile generators a custom
# command's outputs must be consumed by a target of the same directory.

function(ostrel_embed_artwork target)
  if(NOT DEFINED JOST_MEDIUM_TTF)
    message(FATAL_ERROR "ostrel_embed_artwork: JOST_MEDIUM_TTF is not set; the artwork's lettering needs it")
  endif()
  set(out ${CMAKE_BINARY_DIR}/generated/artwork)
  # One run writes every PNG together with the assembly file that includes them, so the
  # assembly file's date stands for the pictures' and no list of them is kept here.
  add_custom_command(
    OUTPUT ${out}/ostrel/artwork.h ${out}/artwork.S
    COMMAND ostrel-artwork ${JOST_MEDIUM_TTF} ${out}
    DEPENDS ostrel-artwork ${JOST_MEDIUM_TTF}
    COMMENT "Drawing the editor's artwork"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/artwork.S ${out}/ostrel/artwork.h)
  target_include_directories(${target} PUBLIC ${out})
endfunction()
