#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>
#include <memory>

namespace toolkit {

// A picture loaded from a file: SVG, rendered at the device size it is shown
// at, or a bitmap. Copies share the loaded picture and its rendered pixmaps.
class Picture
{
public:
    Picture() = default;

    // Loads (or takes from the cache) the picture at path; on failure returns
    // an empty picture and a Dutch reason in *error. A bitmap is decoded at
    // about shownAt (logical pixels), or at most 1024 pixels across without
    // it; its natural size stays what the file declares.
    static Picture load(const QString &path, QString *error = nullptr, QSize shownAt = QSize());

    bool isNull() const { return !m_data; }
    QString path() const;
    QSize naturalSize() const;

    // The picture drawn to fill logicalSize, at the given device-pixel ratio.
    QPixmap pixmap(QSize logicalSize, qreal devicePixelRatio) const;
    // The picture drawn at deviceSize, not kept: for measuring, not showing.
    // Safe on another thread while no other thread draws this picture.
    QImage image(QSize deviceSize) const;

    bool operator==(const Picture &other) const { return m_data == other.m_data; }
    bool operator!=(const Picture &other) const { return !(*this == other); }

    struct Data;

private:
    explicit Picture(std::shared_ptr<Data> data)
        : m_data(std::move(data))
    {
    }
    std::shared_ptr<Data> m_data;
};

// natural shrunk, with its proportions, to fit within bound when it is larger:
// a picture's declared size may be anything up to 2^31 either way.
QSize fittedSize(QSize natural, QSize bound);

// A picture the program can't run without: a failure goes to the error
// reporter with the file's path, and an empty picture comes back.
Picture loadRequiredPicture(const QString &path);

} // namespace toolkit
