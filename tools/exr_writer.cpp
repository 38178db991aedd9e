// The float map as an OpenEXR file, made in memory (the format's offset table is written after
// the pixels, so a FIFO or standard output could not take it as it is made) and then written out.
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFloatAttribute.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfStdIO.h>
#include <OpenEXR/ImfStringAttribute.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "float_map.h"

std::string writeExr(std::FILE* file, const FloatMap& map, int threads) {
  std::string bytes;
  try {
    Imf::Header header(map.width, map.height);
    // Run-length coding, lossless: ZIP makes a file half as large for twice the time.
    header.compression() = Imf::RLE_COMPRESSION;
    header.channels().insert("Y", Imf::Channel(Imf::FLOAT));
    header.insert("unit", Imf::StringAttribute(map.unit));
    header.insert("verticalAngleTop", Imf::FloatAttribute(static_cast<float>(map.topAngle)));
    header.insert("verticalAngleBottom", Imf::FloatAttribute(static_cast<float>(map.bottomAngle)));
    header.insert("horizontalAngleLeft", Imf::FloatAttribute(static_cast<float>(map.leftAngle)));
    header.insert("horizontalAngleRight", Imf::FloatAttribute(static_cast<float>(map.rightAngle)));
    Imf::StdOSStream stream;
    {
      Imf::OutputFile exr(stream, header, threads);
      Imf::FrameBuffer frame;
      frame.insert(
          "Y",
          Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(const_cast<float*>(map.pixels.data())),
                     sizeof(float), sizeof(float) * static_cast<std::size_t>(map.width)));
      exr.setFrameBuffer(frame);
      exr.writePixels(map.height);
    }
    bytes = stream.str();
  } catch (const std::exception& error) {
    return std::string("OpenEXR: ") + error.what();
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    return std::strerror(errno);
  }
  return "";
}
