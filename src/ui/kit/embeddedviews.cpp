/*
 * Asks the shared OpenGL context for its renderer's name and, if that names a processor renderer,
 * switches Qt Quick to its software backend. When the context is missing or cannot be made
 * current, Qt's own choice stands.
 */
#include "ui/kit/embeddedviews.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace tolvanex {

bool isProcessorRenderer(QByteArrayView glRenderer) {
    // Lower case on both sides, so "LLVMpipe (256 bits)" matches llvmpipe, wherever it stands in
    // the name.
    const QByteArray name = glRenderer.toByteArray().toLower();
    for (const char* known : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (name.contains(known))
            return true;
    return false;
}

void chooseEmbeddedViewRendering() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    // The context the application shares with every embedded view (Qt::AA_ShareOpenGLContexts) names
    // the renderer those views would get; asking it costs about a millisecond.
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared)
        return;
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!surface.isValid() || !shared->makeCurrent(&surface))
        return;
    // The name can be read only while the context is current, and is compared before doneCurrent;
    // a null name counts as no processor renderer.
    const auto* renderer = reinterpret_cast<const char*>(shared->functions()->glGetString(GL_RENDERER));
    const bool processor = renderer && isProcessorRenderer(renderer);
    shared->doneCurrent();
    if (processor)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace tolvanex
