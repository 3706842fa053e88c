"""Prints the peak (0..1) of a 16- or 24-bit PCM WAV file."""
import struct
import sys
import wave

with wave.open(sys.argv[1]) as w:
    width, frames = w.getsampwidth(), w.readframes(w.getnframes())
if width == 2:
    values = struct.unpack(f"<{len(frames) // 2}h", frames)
    full = 32768
elif width == 3:
    values = [int.from_bytes(frames[i:i + 3], "little", signed=True) for i in range(0, len(frames), 3)]
    full = 1 << 23
else:
    sys.exit(f"{width * 8}-bit samples")
print(max(abs(v) for v in values) / full)
