#pragma once

#include <QImage>
#include <QWidget>

// A fixed-size cell that shows a picture at its top-left corner (or nothing) and reports
// presses and releases of the mouse.
class PictureCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void removePicture();
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

Q_SIGNALS:
    void mouseDown();
    void mouseUp();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};
