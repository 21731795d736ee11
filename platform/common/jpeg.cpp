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

// Rows decoded before they are converted to the screen format. Converting a
// row the moment libjpeg has written it stalls on the stores still in flight;
// a batch of rows is converted once the last of them is written.
static const JDIMENSION JPEG_BATCH_ROWS = 16;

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
// The picture goes to rgb, or to screen in the screen format: then libjpeg's
// rows land in a batch of rows of its own memory, converted batch by batch.
static bool Decompress(jpeg_decompress_struct* cinfo, JpegErrors* err, const uint8_t* data, size_t size,
                       RgbImage* rgb, Image* screen) {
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
  size_t w = cinfo->output_width, rowBytes = w * 3;
  if (rgb) {
    rgb->rgb.assign(rowBytes * cinfo->output_height, 0);
    while (cinfo->output_scanline < cinfo->output_height) {
      JSAMPROW row = rgb->rgb.data() + rowBytes * cinfo->output_scanline;
      if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
        snprintf(err->message, sizeof err->message, "JPEG scanline not decoded");
        return false;
      }
    }
  } else {
    screen->pixels.assign(w * cinfo->output_height, 0);
    JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)((j_common_ptr)cinfo, JPOOL_IMAGE, (JDIMENSION)rowBytes,
                                                  (JDIMENSION)JPEG_BATCH_ROWS);
    while (cinfo->output_scanline < cinfo->output_height) {
      JDIMENSION first = cinfo->output_scanline, got = 0;
      while (got < JPEG_BATCH_ROWS && cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION n = jpeg_read_scanlines(cinfo, rows + got, JPEG_BATCH_ROWS - got);
        if (n == 0) {
          snprintf(err->message, sizeof err->message, "JPEG scanline not decoded");
          return false;
        }
        got += n;
      }
      for (JDIMENSION k = 0; k < got; k++) ConvertRgb(rows[k], screen->pixels.data() + w * (first + k), w);
    }
  }
  jpeg_finish_decompress(cinfo);
  return !err->endOfData;
}

// Decodes into rgb or screen (the other is null); on failure both are left empty.
static bool DecodeJpegTo(const uint8_t* data, size_t size, RgbImage* rgb, Image* screen, std::string* why) {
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
  bool ok = Decompress(&cinfo, &err, data, size, rgb, screen);
  int width = (int)cinfo.output_width, height = (int)cinfo.output_height;
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    if (rgb) rgb->rgb.clear();
    if (screen) screen->pixels.clear();
    *why = err.message[0] ? err.message : "JPEG decoding failed";
    return false;
  }
  if (rgb) {
    rgb->width = width;
    rgb->height = height;
  } else {
    screen->width = width;
    screen->height = height;
  }
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, RgbImage* out, std::string* why) {
  out->width = out->height = 0;
  out->rgb.clear();
  return DecodeJpegTo(data, size, out, nullptr, why);
}

bool DecodeJpegImage(const uint8_t* data, size_t size, Image* out, std::string* why) {
  out->width = out->height = 0;
  out->pixels.clear();
  return DecodeJpegTo(data, size, nullptr, out, why);
}

}  // namespace kit
