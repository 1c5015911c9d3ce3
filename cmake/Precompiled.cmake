# Precompiled headers: the Qt and standard headers nearly every file of a layer includes are
# parsed once per target instead of once per file, which is most of a build's time on few cores.
# Each list holds only what the layer may use.
set(LUMZO_PCH_CORE
  <QByteArray> <QObject> <QString> <QStringList> <QVariant> <QImage> <QColor> <QPainter> <QRect> <QRectF>
  <algorithm> <functional> <memory> <optional> <string> <vector>)
set(LUMZO_PCH_WIDGETS ${LUMZO_PCH_CORE}
  <QApplication> <QWidget> <QLabel> <QPushButton> <QTimer> <QPointer> <QScreen> <QMouseEvent> <QKeyEvent>)
set(LUMZO_PCH_TESTS ${LUMZO_PCH_WIDGETS} <gtest/gtest.h> <gmock/gmock.h>)

option(LUMZO_PCH "Precompile the common headers of each target" ON)

function(lumzo_precompile target list)
  if(LUMZO_PCH)
    target_precompile_headers(${target} PRIVATE ${${list}})
  endif()
endfunction()
