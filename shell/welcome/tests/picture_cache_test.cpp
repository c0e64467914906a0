// The cache of pictures kept between runs: what is read back is what was
// written, and a file that is not exactly that (another key, cut short,
// damaged, from another program) is not used.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "shell/welcome/picture_cache.h"

namespace fs = std::filesystem;
using numsieve::shell::read_picture_cache;
using numsieve::shell::write_picture_cache;

Q_DECLARE_METATYPE(std::string)

namespace {

std::vector<QImage> sample_pictures() {
  QImage a(40, 30, QImage::Format_RGB32);
  a.fill(QColor(10, 20, 30));
  a.setPixelColor(5, 7, Qt::red);
  QImage b(7, 3, QImage::Format_ARGB32_Premultiplied);  // a row not a multiple of 8 bytes
  b.fill(Qt::transparent);
  b.setPixelColor(6, 2, QColor(0, 0, 255, 255));
  return {a, b};
}

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void put_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

class PictureCacheTest : public QObject {
  Q_OBJECT
 private slots:
  void written_pictures_read_back();
  void files_that_are_not_used_data();
  void files_that_are_not_used();
  void writing_fails_cleanly();
};

void PictureCacheTest::written_pictures_read_back() {
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "new folder" / "pictures";
  const auto pictures = sample_pictures();
  QVERIFY(write_picture_cache(file, "key 1", pictures));  // the folder is made
  const auto read = read_picture_cache(file, "key 1");
  QVERIFY(read.has_value());
  QCOMPARE(read->size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    QCOMPARE((*read)[i].format(), pictures[i].format());
    QCOMPARE((*read)[i], pictures[i]);
  }
  // Replaced whole; nothing is left beside it.
  QVERIFY(write_picture_cache(file, "key 2", {pictures[1]}));
  QCOMPARE(read_picture_cache(file, "key 2")->size(), std::size_t(1));
  QCOMPARE(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

void PictureCacheTest::files_that_are_not_used_data() {
  QTest::addColumn<std::string>("key");
  QTest::addColumn<int>("cut");      // bytes kept from the end (-1: all)
  QTest::addColumn<int>("poke_at");  // offset of a byte set to 0xff (-1: none)
  QTest::addColumn<std::string>("extra");
  QTest::newRow("another key") << std::string("other") << -1 << -1 << std::string();
  QTest::newRow("a key that is a prefix") << std::string("key") << -1 << -1 << std::string();
  QTest::newRow("cut in the header") << std::string("key 1") << 10 << -1 << std::string();
  QTest::newRow("cut in the last picture") << std::string("key 1") << 40 << -1 << std::string();
  QTest::newRow("one byte short") << std::string("key 1") << 1 << -1 << std::string();
  QTest::newRow("a byte more") << std::string("key 1") << -1 << -1 << std::string("x");
  QTest::newRow("another magic") << std::string("key 1") << -1 << 0 << std::string();
  QTest::newRow("a key length of 4 GB") << std::string("key 1") << -1 << 11 << std::string();
  QTest::newRow("a count of thousands") << std::string("key 1") << -1 << 18 << std::string();
  QTest::newRow("a width past the limit") << std::string("key 1") << -1 << 22 << std::string();
  QTest::newRow("an unknown format") << std::string("key 1") << -1 << 30 << std::string();
}

void PictureCacheTest::files_that_are_not_used() {
  QFETCH(std::string, key);
  QFETCH(int, cut);
  QFETCH(int, poke_at);
  QFETCH(std::string, extra);
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "pictures";
  QVERIFY(!read_picture_cache(file, "key 1").has_value());  // no file
  QVERIFY(write_picture_cache(file, "key 1", sample_pictures()));
  std::string bytes = file_bytes(file);
  // Layout: magic (8), key length (4), key (5), count (4), then per picture
  // width, height, format (4 each) and the rows.
  if (cut >= 0) bytes.resize(bytes.size() - std::size_t(cut));
  if (poke_at >= 0) bytes[std::size_t(poke_at)] = char(0xff);
  bytes += extra;
  put_bytes(file, bytes);
  QVERIFY(!read_picture_cache(file, key).has_value());
}

void PictureCacheTest::writing_fails_cleanly() {
  QTemporaryDir dir;
  const fs::path root(dir.path().toStdString());
  put_bytes(root / "a file", "in the way");
  QVERIFY(!write_picture_cache(root / "a file" / "pictures", "k", sample_pictures()));
  // Only 32-bit pictures are kept.
  QImage gray(4, 4, QImage::Format_Grayscale8);
  gray.fill(0);
  QVERIFY(!write_picture_cache(root / "pictures", "k", {gray}));
  QVERIFY(!write_picture_cache(root / "pictures", "k", {QImage()}));
  QVERIFY(!fs::exists(root / "pictures"));
  QCOMPARE(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

QTEST_MAIN(PictureCacheTest)
#include "picture_cache_test.moc"
