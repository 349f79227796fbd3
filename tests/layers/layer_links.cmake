# The layers hold at link time: each folder of src/ is a static library of its own, and a
# program per layer links the whole of that layer with only the layers below it and the fake
# platform (only its system side for core/ and engine/). An undefined symbol fails the link, and
# the native tree's layer_links test builds them all.
set(KOBU_LINK_LAYERS core engine ui options about app)
set(below_core "")
set(below_engine kobu_layer_core)
set(below_ui kobu_layer_engine kobu_layer_core)
set(below_options kobu_layer_ui kobu_layer_engine kobu_layer_core)
set(below_about kobu_layer_ui kobu_layer_engine kobu_layer_core)
set(below_app kobu_layer_options kobu_layer_about kobu_layer_ui kobu_layer_engine kobu_layer_core)
set(fake_core tests/fake/platform_fake.cpp)
set(fake_engine tests/fake/platform_fake.cpp)
set(fake_window tests/fake/platform_fake.cpp tests/fake/window_fake.cpp)

add_custom_target(layer_links)
foreach(layer IN LISTS KOBU_LINK_LAYERS)
    set(sources ${KOBU_LOGIC_SOURCES})
    list(FILTER sources INCLUDE REGEX "^src/${layer}/")
    add_library(kobu_layer_${layer} STATIC EXCLUDE_FROM_ALL ${sources})
    target_include_directories(kobu_layer_${layer} PUBLIC src)
    target_compile_options(kobu_layer_${layer} PRIVATE ${KOBU_WARNINGS})
    if(DEFINED fake_${layer})
        set(fake ${fake_${layer}})
    else()
        set(fake ${fake_window})
    endif()
    add_executable(layer_link_${layer} EXCLUDE_FROM_ALL tests/layers/layer_main.cpp ${fake})
    target_include_directories(layer_link_${layer} PRIVATE tests)
    target_link_libraries(layer_link_${layer} PRIVATE
        -Wl,--whole-archive kobu_layer_${layer} -Wl,--no-whole-archive ${below_${layer}} Threads::Threads)
    add_dependencies(layer_links layer_link_${layer})
endforeach()

add_test(NAME layer_links
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_links -j 4)
