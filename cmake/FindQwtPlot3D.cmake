# Finds QwtPlot3D built for Qt 5 (Debian: libqwtplot3d-qt5-dev). Defines the
# imported target QwtPlot3D::QwtPlot3D, which needs OpenGL and GLU.
find_path(QwtPlot3D_INCLUDE_DIR NAMES qwt3d_surfaceplot.h PATH_SUFFIXES qwtplot3d qwtplot3d-qt5)
find_library(QwtPlot3D_LIBRARY NAMES qwtplot3d-qt5 qwtplot3d)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_library(GLU_LIBRARY NAMES GLU)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QwtPlot3D REQUIRED_VARS QwtPlot3D_LIBRARY QwtPlot3D_INCLUDE_DIR GLU_LIBRARY)
if(QwtPlot3D_FOUND AND NOT TARGET QwtPlot3D::QwtPlot3D)
    add_library(QwtPlot3D::QwtPlot3D UNKNOWN IMPORTED)
    set_target_properties(QwtPlot3D::QwtPlot3D PROPERTIES
        IMPORTED_LOCATION ${QwtPlot3D_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${QwtPlot3D_INCLUDE_DIR})
    set_property(TARGET QwtPlot3D::QwtPlot3D PROPERTY INTERFACE_LINK_LIBRARIES
        Qt5::OpenGL Qt5::Widgets OpenGL::GL ${GLU_LIBRARY})
endif()
mark_as_advanced(QwtPlot3D_INCLUDE_DIR QwtPlot3D_LIBRARY GLU_LIBRARY)
