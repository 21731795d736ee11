// jpeg.cpp -- JPEG decoding through libjpeg's decompression interface
//
// libjpeg reports fatal errors through error_exit, which by default ends the
// process; ours jumps back here instead, and its messages become the reason
// the load failed rather than lines on stderr.
//
// A progressive file may repeat its scans without end, and each scan is a pass
// over the whole picture: at the largest size allowed, 8 KiB of refinement
// scans keep the decoder busy for 5 seconds and a few megabytes for hours.
// Encoders write far fewer (libjpeg's own progression uses 10), so a file
// with more than MAX_JPEG_SCANS is refused.
#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <jpeglib.h>
#include <jerror.h>

#include "kit_internal.h"

namespace kit {

struct JpegErrors {
  jpeg_error_mgr pub;         // first, so libjpeg's pointer to it is a pointer to us
  jmp_buf back;
  char message[JMSG_LENGTH_MAX];
  bool endOfData;             // the data ran out before the picture did
  jpeg_progress_mgr progress; // watches the scan count (JpegProgress)
};

static const int MAX_JPEG_SCANS = 64;

// libjpeg calls this as it works through the scans, row of blocks by row.
static void JpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (((j_decompress_ptr)cinfo)->input_scan_number > MAX_JPEG_SCANS) {
    JpegErrors* err = (JpegErrors*)cinfo->err;
    snprintf(err->message, sizeof err->message, "JPEG file has more than %d scans", MAX_JPEG_SCANS);
    longjmp(err->back, 1);
  }
}

static void JpegErrorExit(j_common_ptr cinfo) {
  JpegErrors* err = (JpegErrors*)cinfo->err;
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->back, 1);
}

static void JpegOutputMessage(j_common_ptr cinfo) {
  JpegErrors* err = (JpegErrors*)cinfo->err;
  (*cinfo->err->format_message)(cinfo, err->message);
}

// Warnings (level -1) come through here too. A short file is a warning to
// libjpeg, which pads the picture with grey and carries on; a picture made up
// like that is not what the file holds, so it counts as a failure. Other
// warnings (stray bytes, a damaged stretch of data that libjpeg resynchronises
// past) leave a complete picture and are let through.
static void JpegEmitMessage(j_common_ptr cinfo, int level) {
  JpegErrors* err = (JpegErrors*)cinfo->err;
  if (level >= 0) return;  // trace messages
  cinfo->err->num_warnings++;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    err->endOfData = true;
    JpegOutputMessage(cinfo);
  }
}

// The part that libjpeg may jump out of. Only plain values live here, so the
// jump skips no destructor; the caller frees the decompressor either way
// (freeing one that was never created, still all zero, does nothing).
static bool Decompress(jpeg_decompress_struct* cinfo, JpegErrors* err, const uint8_t* data, size_t size,
                       RgbImage* out) {
  if (setjmp(err->back)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = &err->progress;  // after creation, which clears it
  jpeg_mem_src(cinfo, data, (unsigned long)size);
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width == 0 || cinfo->image_height == 0) {
    snprintf(err->message, sizeof err->message, "JPEG image has no pixels");
    return false;
  }
  if (cinfo->image_width > (unsigned)MAX_IMAGE_SIDE ||
      cinfo->image_height > (unsigned)MAX_IMAGE_SIDE ||
      (int64_t)cinfo->image_width * cinfo->image_height > MAX_IMAGE_PIXELS) {
    snprintf(err->message, sizeof err->message, "JPEG image too large");
    return false;
  }
  cinfo->out_color_space = JCS_RGB;  // grayscale and YCbCr both come out as RGB
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3 || cinfo->output_width != cinfo->image_width ||
      cinfo->output_height != cinfo->image_height) {
    snprintf(err->message, sizeof err->message, "unexpected JPEG output format");
    return false;
  }
  size_t rowBytes = (size_t)cinfo->output_width * 3;
  out->rgb.assign(rowBytes * cinfo->output_height, 0);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = out->rgb.data() + rowBytes * cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
      snprintf(err->message, sizeof err->message, "JPEG scanline not decoded");
      return false;
    }
  }
  jpeg_finish_decompress(cinfo);
  if (err->endOfData) return false;
  out->width = (int)cinfo->output_width;
  out->height = (int)cinfo->output_height;
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, RgbImage* out, std::string* why) {
  out->width = out->height = 0;
  out->rgb.clear();
  if (size == 0) {
    *why = "empty JPEG file";
    return false;
  }
  jpeg_decompress_struct cinfo;
  JpegErrors err;
  memset(&cinfo, 0, sizeof cinfo);
  memset(&err, 0, sizeof err);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = JpegOutputMessage;
  err.pub.emit_message = JpegEmitMessage;
  err.progress.progress_monitor = JpegProgress;
  bool ok = Decompress(&cinfo, &err, data, size, out);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    out->width = out->height = 0;
    out->rgb.clear();
    *why = err.message[0] ? err.message : "JPEG decoding failed";
  }
  return ok;
}

}  // namespace kit
