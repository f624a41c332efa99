# Reads the player's memory sample lines ("RadirPlayer: memory at frame N: engine E kB, C library
# heap in use U kB, free F kB, mapped blocks M kB, managed heap G kB, free g kB, reachable L kB;
# resident R kB: main heap H, arenas A, thread stacks S, other anonymous O, code C") and prints one
# line: each part's growth per 1,000 frames from the last sample of the first tenth of the frames to
# the last sample (the slope of the least-squares line through the samples between: the C library's
# heap gives back and takes again its top 128 kB, which two samples alone would take for growth),
# and the part that grew most. The engine's allocators draw on the C library's heap: its share is
# the heap's resident pages and its large mapped blocks less the engine's bytes (other libraries'
# blocks, what it holds free); the scripts' collector maps its heap itself, and counts at what its
# last collection kept: the heap's size follows its own policy (it grows by a third at once when the
# garbage it lets gather between collections does not fit, with nothing more kept), and what it
# keeps for good is the reachable part. The anonymous memory beyond those and the thread stacks is
# the GL driver's own maps, and the pages of the large mapped blocks as they are first written (the
# blocks are counted above at their full size, resident or not). The judged anonymous resident
# memory is the parts' sum: the whole less the collector's heap beyond its reachable bytes.
# Set `frames` to the run's frame count, and `limit` to the anonymous growth allowed per 1,000
# frames in kB: exits 2 when it grew by more (1 when there are fewer than two samples).
function number(text) { gsub(/[^0-9]/, "", text); return text + 0 }
/^RadirPlayer: memory at frame [0-9]+:/ {
  n = split($0, field, /[:,;]/)
  frame = number(field[2])
  value["engine"] = number(field[3])
  mapped = number(field[6]); value["managed size"] = number(field[7]); value["managed"] = number(field[9])
  main_heap = number(field[11]); arenas = number(field[12])
  value["stacks"] = number(field[13]); value["code"] = number(field[15])
  value["heap"] = main_heap + arenas + mapped - value["engine"]
  value["driver"] = number(field[14]) - mapped - value["managed size"]
  value["anonymous"] = main_heap + arenas + value["stacks"] + number(field[14]) - value["managed size"] + value["managed"]
  if (frame <= frames / 10 || count == 0) first_index = count
  at[count] = frame
  for (k in value) sample[k, count] = value[k]
  first_frame = at[first_index]
  last_frame = frame
  ++count
}
# Growth per frame of part k over the samples from the first judged one on.
function slope_of(k,   i, n, sx, sy, sxy, sxx) {
  for (i = first_index; i < count; ++i) {
    ++n; sx += at[i]; sy += sample[k, i]; sxy += at[i] * sample[k, i]; sxx += at[i] * at[i]
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx)
}
END {
  if (count < 2 || last_frame <= first_frame) {
    print "scripts/soak: too few memory samples to split the growth (" count ")"
    exit 1
  }
  name["engine"] = "engine"; name["heap"] = "C library heap (other libraries' blocks in it)"
  name["managed"] = "managed heap (the scripts' collector) reachable"
  name["stacks"] = "thread stacks"; name["driver"] = "other anonymous (the GL driver's maps)"
  largest = ""
  anonymous = slope_of("anonymous") * 1000
  line = sprintf("scripts/soak: growth per 1,000 frames (frames %d to %d): anonymous resident %.1f kB", first_frame,
    last_frame, anonymous)
  if (limit != "") line = line sprintf(" (limit %.1f kB)", limit)
  line = line ":"
  split("engine heap managed stacks driver", order, " ")
  for (i = 1; i <= 5; ++i) {
    k = order[i]; slope[k] = slope_of(k) * 1000
    line = line sprintf(" %s %.1f kB", name[k], slope[k])
    if (k == "managed") line = line sprintf(" (its size %.1f kB)", slope_of("managed size") * 1000)
    line = line ","
    if (largest == "" || slope[k] > slope[largest]) largest = k
  }
  line = line sprintf(" code pages %.1f kB; ", slope_of("code") * 1000)
  if (slope[largest] <= 1.0)
    line = line "no part grew by more than 1 kB"
  else
    line = line "most grew: " name[largest]
  print line
  if (limit != "" && anonymous > limit + 0) {
    print "scripts/soak: the anonymous resident memory grew by more than " limit " kB per 1,000 frames"
    exit 2
  }
}
