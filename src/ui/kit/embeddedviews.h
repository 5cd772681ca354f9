#pragma once

#include <QByteArrayView>

namespace tolvanex {

// How the web views the pages embed are drawn into the window. An embedded web view is a Qt Quick scene
// inside a widget; with the scene drawn through OpenGL, the window is put together through OpenGL from
// then on, for as long as it lives, every frame of every page uploaded as a texture first. On a
// processor-only OpenGL (llvmpipe and its kin: a virtual machine, a remote desktop, a machine without a
// GPU driver) that costs the UI thread a whole frame and more on every frame, and the web engine, which
// refuses such a renderer, draws its pages on the processor all the same. There the scenes are drawn on
// the processor into the window like any widget: the same pixels, at the cost of an ordinary frame.
//
// Called once on the UI thread, after the application is built and before the first web view is made;
// a scene backend the user chose (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is left as it is.
void chooseEmbeddedViewRendering();

// Whether an OpenGL renderer name (GL_RENDERER) names a renderer that runs on the processor.
bool isProcessorRenderer(QByteArrayView glRenderer);

} // namespace tolvanex
