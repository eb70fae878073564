# The web build's side of the tree (emcmake, see scripts/web.sh): its libraries come from the
# folders that script fills (stb's code it compiles itself), under the names the desktop's
# package lookups give them, and its compiler gets the shims of platform/web/include. Nothing
# here runs in the desktop build.
set(STYLERUN_WEB_BULLET_SOURCE "" CACHE PATH "Bullet's src/ folder (its headers)")
set(STYLERUN_WEB_BULLET_LIBS "" CACHE PATH "Where emcc built Bullet's libraries (its build's src/ folder)")
set(STYLERUN_WEB_INCLUDE "" CACHE PATH "A folder with the header-only libraries (nlohmann/, stb/)")
foreach(folder STYLERUN_WEB_BULLET_SOURCE STYLERUN_WEB_BULLET_LIBS STYLERUN_WEB_INCLUDE)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "The web build needs ${folder}: build with scripts/web.sh")
  endif()
endforeach()

# Emscripten 3.1.6's libc++ has coroutines only as <experimental/coroutine>: the shim maps
# <coroutine> to it, and clang's notice that this namespace goes away in LLVM 15 is off.
include_directories(BEFORE ${PROJECT_SOURCE_DIR}/platform/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Exceptions are WebAssembly's own (Chromium runs them; no cost until one is thrown): the
# data loader catches the JSON library's parse errors to name a damaged file, which
# emscripten's default (throwing aborts, nothing is caught) would turn into a stopped page.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${STYLERUN_WEB_INCLUDE})
add_library(stylerun_web_stb STATIC ${PROJECT_SOURCE_DIR}/platform/web/stb.cpp)
target_include_directories(stylerun_web_stb SYSTEM PRIVATE ${STYLERUN_WEB_INCLUDE})
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${STYLERUN_WEB_INCLUDE}
                                                INTERFACE_LINK_LIBRARIES stylerun_web_stb)
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
set_target_properties(
  PkgConfig::BULLET
  PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${STYLERUN_WEB_BULLET_SOURCE}
             INTERFACE_LINK_LIBRARIES
             "${STYLERUN_WEB_BULLET_LIBS}/BulletDynamics/libBulletDynamics.a;${STYLERUN_WEB_BULLET_LIBS}/BulletCollision/libBulletCollision.a;${STYLERUN_WEB_BULLET_LIBS}/LinearMath/libLinearMath.a")
# No threads on the web (no -pthread: a page would need cross-origin isolation for them).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# CMake 3.25 knows whole-archive linking on Linux alone; wasm-ld spells it as GNU ld does.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
