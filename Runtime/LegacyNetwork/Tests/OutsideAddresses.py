#!/usr/bin/env python3
"""Checks the ping's echo request and the interface-address list from outside: the request's
checksum computed here over the same bytes (ones' complement sum of 16-bit words, RFC 1071),
and the address list against `ip -j -4 addr`.

    OutsideAddresses.py <LegacyNetworkTests program>
"""
import json
import subprocess
import sys


def internet_checksum(data):
    if len(data) % 2:
        data = data + b"\0"
    total = sum((data[i] << 8) | data[i + 1] for i in range(0, len(data), 2))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def expected_addresses():
    """Up interfaces' IPv4 addresses in the system's order, loopback's 127.0.0.1 left out, at most 10."""
    listing = json.loads(subprocess.run(["ip", "-j", "-4", "addr"], check=True, capture_output=True,
                                        text=True).stdout)
    addresses = []
    for interface in listing:
        if "UP" not in interface.get("flags", []):
            continue
        for info in interface.get("addr_info", []):
            if info.get("family") == "inet" and info["local"] != "127.0.0.1":
                addresses.append(info["local"])
    return addresses[:10]


def main():
    program = sys.argv[1]
    run = subprocess.run([program, "--gtest_also_run_disabled_tests",
                          "--gtest_filter=NetworkLocalAddresses.DISABLED_PrintsForTheOutsideCheck"],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr
    lines = run.stdout.splitlines()
    echo = bytes.fromhex(next(line[5:] for line in lines if line.startswith("ECHO ")))
    assert len(echo) == 64 and echo[0] == 8 and echo[8:63] == b"X" * 55, echo.hex()
    zeroed = echo[:2] + b"\0\0" + echo[4:]
    assert (echo[2] << 8 | echo[3]) == internet_checksum(zeroed), echo.hex()
    ours = [line[8:] for line in lines if line.startswith("ADDRESS ")]
    assert ours == expected_addresses(), (ours, expected_addresses())
    print("outside address check passed")


if __name__ == "__main__":
    main()
