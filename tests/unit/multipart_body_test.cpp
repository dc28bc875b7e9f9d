#include "deviceops/multipart_body.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(MultipartBody, HeadAndTailAreByteExactForBothFields) {
    const std::string boundary = std::string(27, '-') + "7db2a13320374";
    ASSERT_EQ(boundary.size(), 40u);
    EXPECT_EQ(MultipartHead(MultipartField::Dummy, "cam.bin"),
              "--" + boundary +
                  "\r\nContent-Disposition: form-data; name=\"dummy\"; filename=\"cam.bin\"\r\n"
                  "Content-Type: application/octet-stream\r\n\r\n");
    EXPECT_EQ(MultipartHead(MultipartField::Filename, "main_2015.bin"),
              "--" + boundary +
                  "\r\nContent-Disposition: form-data; name=\"filename\"; filename=\"main_2015.bin\"\r\n"
                  "Content-Type: application/octet-stream\r\n\r\n");
    EXPECT_EQ(MultipartTail(), "\r\n--" + boundary + "--\r\n");
    EXPECT_EQ(MultipartContentType(), "multipart/form-data; boundary=" + boundary);
}

}  // namespace
}  // namespace nodequest
