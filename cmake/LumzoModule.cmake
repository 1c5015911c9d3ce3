# Every module globs its own folder, so a new file in a subsystem folder needs no
# edit of a shared list (several people work on separate folders at once).
function(lumzo_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
