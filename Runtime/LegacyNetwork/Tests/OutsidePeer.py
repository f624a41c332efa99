#!/usr/bin/env python3
"""Speaks to the network manager from outside, on 127.0.0.1 only: hand-built datagrams of the
transport (connect, the challenge answered, reliable ordered data and acknowledgements carrying the
connection's token, disconnect) carrying messages 131, 129 and 132, and the server's 129 answers
decoded bit by bit.

    OutsidePeer.py <LegacyNetworkTests program>
"""
import socket
import struct
import subprocess
import sys

CONNECT, ACCEPT, DISCONNECT, DATA, ACK, CHALLENGE = 0xC1, 0xC2, 0xC4, 0xC5, 0xC6, 0xC9
GUID, NONCE = 0x1234567890, 0x0BADC0FFEE
RELIABLE_ORDERED = 3


class Bits:
    """Reads a byte string as the engine's bit stream does: most significant bit first."""

    def __init__(self, data):
        self.bits = [(byte >> (7 - i)) & 1 for byte in data for i in range(8)]
        self.at = 0

    def bit(self):
        value = self.bits[self.at]
        self.at += 1
        return value

    def value(self, count):
        result = 0
        for _ in range(count):
            result = (result << 1) | self.bit()
        return result

    def raw(self, count):
        """A little-endian integer of count bits through the raw write: bytes in memory order."""
        data = bytes(self.value(8) for _ in range(count // 8))
        return int.from_bytes(data, "little", signed=False)


class Client:
    def __init__(self, port):
        self.server = ("127.0.0.1", port)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(3.0)
        self.number = 0
        self.order = 0
        self.token = b""

    def send(self, datagram):
        self.sock.sendto(datagram, self.server)

    def receive(self):
        while True:
            data, sender = self.sock.recvfrom(65536)
            if sender == self.server:
                return data

    def connect(self):
        request = bytes([CONNECT]) + struct.pack("<QQ", GUID, NONCE)
        self.send(request + struct.pack("<Q", 0) + bytes([0]))
        challenge = self.receive()
        assert challenge[0] == CHALLENGE and len(challenge) == 17, challenge
        assert challenge[1:9] == struct.pack("<Q", NONCE), challenge
        self.send(request + challenge[9:17] + bytes([0]))
        accept = self.receive()
        assert accept[0] == ACCEPT and len(accept) == 31, accept
        assert accept[1:9] == struct.pack("<Q", NONCE), accept
        self.token = accept[17:25]

    def send_connected(self, kind, rest=b""):
        self.send(bytes([kind]) + self.token + rest)

    def send_message(self, message):
        header = bytes([RELIABLE_ORDERED, 0]) + struct.pack("<II", self.number, self.order)
        self.number += 1
        self.order += 1
        self.send_connected(DATA, header + message)

    def next_message(self):
        """The next data frame's message, acknowledged."""
        while True:
            frame = self.receive()
            if frame[0] != DATA:
                continue
            assert frame[1:9] == self.token, frame
            self.send_connected(ACK, frame[11:15])
            return frame[19:]


def decode_init_reply(message):
    bits = Bits(message)
    assert bits.value(8) == 129
    fields = [bits.raw(32) for _ in range(5)]
    version, server_player, client_player, batch_size, count = fields
    batches = [bits.raw(32) for _ in range(count)]
    assert bits.at == len(bits.bits), "trailing bits in the init reply"
    return version, server_player, client_player, batch_size, batches


def main():
    program = sys.argv[1]
    server = subprocess.Popen(
        [program, "--gtest_also_run_disabled_tests", "--gtest_filter=*DISABLED_ServesTheOutsideCheck"],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        port = None
        for line in server.stdout:
            if line.startswith("PORT "):
                port = int(line.split()[1])
                break
        assert port, "the server printed no port"
        client = Client(port)
        client.connect()

        client.send_message(bytes([131]) + struct.pack("<i", 1))
        assert decode_init_reply(client.next_message()) == (1, 0, 1, 50, [1, 2])

        # A client init reply sent to a server must not make it anybody's client.
        hostile = bytes([129]) + struct.pack("<iiiII", 1, 7, 9, 50, 1) + struct.pack("<I", 3)
        client.send_message(hostile)
        # A proxy init request with a password of 2 bytes and the NAT bit: 1 + 64 + 16 bits.
        bits = [int(b) for b in format(132, "08b")]
        for byte in struct.pack("<i", 1) + struct.pack("<I", ~0x7F000001 & 0xFFFFFFFF) + struct.pack("<H", 9):
            bits += [int(b) for b in format(byte, "08b")]
        bits += [1] + [int(b) for byte in struct.pack("<Q", 2) + b"pw" for b in format(byte, "08b")] + [1]
        bits += [int(b) for byte in struct.pack("<i", 1) for b in format(byte, "08b")]
        assert len(bits) == 8 + 32 + 48 + 1 + 64 + 16 + 1 + 32
        bits += [0] * (-len(bits) % 8)
        client.send_message(bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8)))

        # Still a server, and one connection is one player: a second init request is refused.
        client.send_message(bytes([131]) + struct.pack("<i", 1))
        client.send_connected(DISCONNECT)
        output, _ = server.communicate(timeout=20)
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
    assert server.returncode == 0, output
    assert "Unhandled message 132 from 127.0.0.1:" in output, output
    assert "Client init reply from 127.0.0.1:" in output, output
    assert "ignored: that client is initialised already" in output, output
    print("outside peer check passed")


if __name__ == "__main__":
    main()
