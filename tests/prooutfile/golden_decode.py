#!/usr/bin/env python3
"""Decodes every golden body with protoc's own decoder and compares the fields
it prints with those written beside the body, so the goldens the C++ wire test
relies on are confirmed by a parser that is not the generated code."""
import subprocess
import sys


def entries(path):
    head, fields = None, []
    for raw in open(path, encoding='utf-8'):
        line = raw.rstrip('\n')
        if line.startswith('#'):
            continue
        if head is None:
            if line.strip():
                head = [p.strip() for p in line.split('|')]
            continue
        if not line.strip():
            yield head, fields
            head, fields = None, []
        else:
            fields.append(line.strip())
    if head is not None:
        yield head, fields


def main():
    protoc, schema_dir, golden = sys.argv[1:4]
    failures = 0
    count = 0
    for (name, message, hexbody), fields in entries(golden):
        count += 1
        body = bytes.fromhex(hexbody.replace(' ', ''))
        run = subprocess.run(
            [protoc, '--proto_path=' + schema_dir, '--decode=' + message,
             'BrimleListMsg.pro', 'BrimleServerMsg.pro'],
            input=body, capture_output=True, cwd=schema_dir)
        got = [l.strip() for l in run.stdout.decode('utf-8').splitlines() if l.strip()]
        if run.returncode != 0 or got != fields:
            failures += 1
            print('FAIL %s (%s): rc=%d' % (name, message, run.returncode))
            print('  expected: %r' % fields)
            print('  decoded : %r' % got)
            print('  stderr  : %s' % run.stderr.decode('utf-8', 'replace').strip())
        else:
            print('PASS %s' % name)
    if count == 0:
        print('FAIL no golden bodies found')
        return 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
