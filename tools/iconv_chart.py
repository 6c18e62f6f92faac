"""Code charts read from glibc iconv (through ctypes), shared by the table generators."""
import ctypes
import ctypes.util

_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]

_ERROR = ctypes.c_size_t(-1).value


class Converter:
    """One iconv conversion; convert() returns None when the input is not one complete, valid text."""

    def __init__(self, to_code, from_code):
        self.handle = _libc.iconv_open(to_code.encode(), from_code.encode())
        if self.handle in (None, _ERROR):
            raise OSError("iconv_open %s -> %s failed" % (from_code, to_code))

    def convert(self, data):
        _libc.iconv(self.handle, None, None, None, None)  # reset the shift state
        inbuf = ctypes.create_string_buffer(data, len(data))
        outbuf = ctypes.create_string_buffer(64 + 8 * len(data))
        inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
        outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(len(outbuf))
        if _libc.iconv(self.handle, ctypes.byref(inptr), ctypes.byref(inleft),
                       ctypes.byref(outptr), ctypes.byref(outleft)) == _ERROR or inleft.value:
            return None
        if _libc.iconv(self.handle, None, None, ctypes.byref(outptr), ctypes.byref(outleft)) == _ERROR:
            return None
        return outbuf.raw[:len(outbuf) - outleft.value]


def decoder(charset):
    """Function bytes -> str (None when invalid) for a code page."""
    conv = Converter("UTF-8", charset)

    def decode(data):
        out = conv.convert(data)
        return None if out is None else out.decode("utf-8")
    return decode


def encoder(charset):
    """Function str -> bytes (None when the text is not representable) for a code page."""
    conv = Converter(charset, "UTF-8")

    def encode(text):
        return conv.convert(text.encode("utf-8"))
    return encode


def chart(charset, leads, trails):
    """{code word: str} of every valid two-byte code of the given lead and trail bytes."""
    decode = decoder(charset)
    result = {}
    for lead in leads:
        for trail in trails:
            text = decode(bytes([lead, trail]))
            if text:
                result[(lead << 8) | trail] = text
    return result
