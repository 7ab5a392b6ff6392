/*
 * Links a program from vertex and fragment source; any failed compile or link logs the program's
 * log and gives null instead of a half-built program.
 */
#include "cubrik/app/gl/Programs.h"

#include <QtGlobal>

namespace cubrik {

std::unique_ptr<QOpenGLShaderProgram> linkProgram(const QByteArray& vertex, const QByteArray& fragment) {
    auto p = std::make_unique<QOpenGLShaderProgram>();
    if (!p->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !p->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !p->link()) {
        qWarning("A shader program didn't build: %s", qPrintable(p->log()));
        return nullptr;
    }
    return p;
}

}  // namespace cubrik
