# cmake -DQUIVER=<game> -DOUT=<folder> -DDATA=<scratch data folder> -DSCENES="Level1;Level2" -P bake.cmake
# Opens each scene headless for one frame with --bake-navigation, which writes its navigation mesh.
file(MAKE_DIRECTORY ${OUT} ${DATA})
foreach(scene ${SCENES})
  execute_process(
    COMMAND ${QUIVER} --headless --scene ${scene} --frames 1 --fixed-dt 0.02 --seed 1 --log-level error
      --data-dir ${DATA} --bake-navigation ${OUT}
    RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Baking the navigation mesh of ${scene} failed (${rc})")
  endif()
  if(NOT EXISTS ${OUT}/${scene}.navmesh)
    message(FATAL_ERROR "${scene} wrote no navigation mesh to ${OUT}")
  endif()
endforeach()
