#pragma once
// Shader programs for the views' OpenGL drawing; made with the view's context current.
#include <QByteArray>
#include <QOpenGLShaderProgram>

#include <memory>

namespace cubrik {

// The program of these vertex and fragment shaders, linked; null when a shader doesn't compile
// or the program doesn't link. The driver's log goes to Qt's warnings.
std::unique_ptr<QOpenGLShaderProgram> linkProgram(const QByteArray& vertex, const QByteArray& fragment);

}  // namespace cubrik
