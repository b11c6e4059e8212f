#!/usr/bin/env python3
"""Lays out the browser build in OUT (build/web): the page, quiver.js/.wasm, the assets packed
into quiver.data (sounds as Ogg Vorbis, ad clips as their still pictures), the web app manifest
and icons, and the service worker with the list of files to keep offline. Prints the download
size, raw and gzip-compressed, of everything the first start fetches.

  pack.py --game BUILD_DIR --assets DIR [--assets DIR ...] --page app/web --out build/web
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

PACKAGER = '/usr/share/emscripten/tools/file_packager.py'


def stage_assets(roots, staging):
    """Copies the asset roots into one tree; later roots win, as the game searches them."""
    if os.path.isdir(staging):
        shutil.rmtree(staging)
    os.makedirs(staging)
    for root in roots:
        for folder, _, files in os.walk(root):
            relative = os.path.relpath(folder, root)
            for name in files:
                if name.endswith('.stamp'):
                    continue
                source = os.path.join(folder, name)
                target = os.path.join(staging, relative, name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copy2(source, target)


def to_vorbis(staging, cache):
    """Every WAV becomes Ogg Vorbis (the browser build decodes Ogg with stb_vorbis); encodings are
    kept in `cache` by the WAV's content, so an unchanged sound is not encoded again."""
    os.makedirs(cache, exist_ok=True)
    jobs = []
    for folder, _, files in os.walk(staging):
        for name in files:
            if name.endswith('.wav'):
                jobs.append(os.path.join(folder, name))

    def encode(wav):
        with open(wav, 'rb') as f:
            digest = hashlib.sha1(f.read()).hexdigest()
        cached = os.path.join(cache, digest + '.ogg')
        if not os.path.exists(cached):
            subprocess.run(['oggenc', '-Q', '-q', '3', '-o', cached + '.tmp', wav], check=True)
            os.replace(cached + '.tmp', cached)
        shutil.copy2(cached, wav[:-4] + '.ogg')
        os.remove(wav)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(encode, jobs))
    return len(jobs)


def drop_videos(staging):
    """The browser shows an ad clip as its still picture (Name.still.png, Name.clip.json)."""
    dropped = 0
    for folder, _, files in os.walk(staging):
        for name in files:
            if os.path.splitext(name)[1] in ('.mp4', '.mkv', '.webm', '.mov'):
                os.remove(os.path.join(folder, name))
                dropped += 1
    return dropped


def to_jpeg(staging, tool, cache, quality=90):
    """The interface's large opaque pictures (loading pictures, the map, the menu background) go as
    JPEG: they are rendered scenes and paintings whose PNGs hardly compress. The game looks for a
    picture as .png, then .jpg. Pictures with transparency stay PNG (the tool refuses them), and so
    do small ones, models' textures (named inside the model files) and the ad stills (read by file
    name). Encodings are kept in `cache` by the PNG's content."""
    os.makedirs(cache, exist_ok=True)
    jobs = []
    for folder, _, files in os.walk(os.path.join(staging, 'UI')):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith('.png') and os.path.getsize(path) >= 64 * 1024:
                jobs.append(path)

    def encode(png):
        with open(png, 'rb') as f:
            digest = hashlib.sha1(f.read()).hexdigest()
        cached = os.path.join(cache, f'{digest}-q{quality}.jpg')
        transparent = cached + '.transparent'
        if not os.path.exists(cached) and not os.path.exists(transparent):
            rc = subprocess.run([tool, png, cached + '.tmp', str(quality)]).returncode
            if rc == 3:
                open(transparent, 'w').close()
                return 0
            if rc != 0:
                raise RuntimeError(f'{tool} failed on {png}')
            os.replace(cached + '.tmp', cached)
        if not os.path.exists(cached) or os.path.getsize(cached) >= os.path.getsize(png):
            return 0
        shutil.copy2(cached, png[:-4] + '.jpg')
        os.remove(png)
        return 1

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        return sum(pool.map(encode, jobs))


# What the four languages of the string table and the interface's signs need: Latin with the
# German and Turkish letters, Cyrillic, punctuation, the euro and the infinity sign.
FONT_RANGES = 'U+0020-007E,U+00A0-017F,U+0400-045F,U+2010-205E,U+20AC,U+2122,U+2190-2193,U+2212,U+221E'


def subset_font(source, target):
    """A font keeps only the letters the game writes (a quarter of the download of the whole)."""
    if shutil.which('pyftsubset'):
        subprocess.run(['pyftsubset', source, '--unicodes=' + FONT_RANGES, '--layout-features=*',
                        '--output-file=' + target], check=True, stderr=subprocess.DEVNULL)
    else:
        shutil.copy2(source, target)


def gzip_size(path):
    with open(path, 'rb') as f:
        return len(gzip.compress(f.read(), compresslevel=9))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--game', required=True, help='the web build folder holding bin/quiver.js and .wasm')
    parser.add_argument('--assets', action='append', required=True)
    parser.add_argument('--page', required=True)
    parser.add_argument('--icons', required=True, help='folder of App/Icon192.png and App/Icon512.png')
    parser.add_argument('--out', required=True)
    parser.add_argument('--font', action='append', default=[], help='a font file the game uses')
    parser.add_argument('--cache', required=True, help='where encoded sounds are kept between builds')
    parser.add_argument('--jpeg', required=True, help='the quiver_jpeg tool (tools/web)')
    parser.add_argument('--picture-cache', required=True, help='where JPEG pictures are kept between builds')
    a = parser.parse_args()

    out = a.out
    os.makedirs(out, exist_ok=True)
    staging = os.path.join(a.game, 'staging', 'assets')
    stage_assets(a.assets, staging)
    # The page has no system fonts to read: the game's fonts travel with the assets.
    os.makedirs(os.path.join(staging, 'Fonts'), exist_ok=True)
    for font in a.font:
        subset_font(font, os.path.join(staging, 'Fonts', os.path.basename(font)))
    sounds = to_vorbis(staging, a.cache)
    videos = drop_videos(staging)
    pictures = to_jpeg(staging, a.jpeg, a.picture_cache)
    subprocess.run([sys.executable, PACKAGER, os.path.join(out, 'quiver.data'), '--preload',
                    staging + '@/assets', '--js-output=' + os.path.join(out, 'quiver-data.js')],
                   check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, NODE_PATH='/usr/share/nodejs'))

    for name in ('quiver.js', 'quiver.wasm'):
        shutil.copy2(os.path.join(a.game, 'bin', name), os.path.join(out, name))
    for name in ('index.html', 'quiver-page.js', 'manifest.webmanifest'):
        shutil.copy2(os.path.join(a.page, name), os.path.join(out, name))
    os.makedirs(os.path.join(out, 'icons'), exist_ok=True)
    shutil.copy2(os.path.join(a.icons, 'App', 'Icon192.png'), os.path.join(out, 'icons', 'icon-192.png'))
    shutil.copy2(os.path.join(a.icons, 'App', 'Icon512.png'), os.path.join(out, 'icons', 'icon-512.png'))

    # What the first start fetches, and what the service worker keeps.
    first = ['index.html', 'quiver-page.js', 'quiver-data.js', 'quiver.js', 'quiver.wasm', 'quiver.data',
             'manifest.webmanifest', 'icons/icon-192.png']
    offline = ['./'] + first + ['icons/icon-512.png']
    fingerprint = hashlib.sha1()
    for name in first:
        with open(os.path.join(out, name), 'rb') as f:
            fingerprint.update(f.read())
    with open(os.path.join(a.page, 'sw.js')) as f:
        worker = f.read()
    worker = worker.replace('__QUIVER_VERSION__', fingerprint.hexdigest()[:16])
    worker = worker.replace('__QUIVER_FILES__', json.dumps(offline))
    with open(os.path.join(out, 'sw.js'), 'w') as f:
        f.write(worker)

    raw = sum(os.path.getsize(os.path.join(out, n)) for n in first)
    packed = sum(gzip_size(os.path.join(out, n)) for n in first)
    for name in first:
        path = os.path.join(out, name)
        print(f'  {name:24s} {os.path.getsize(path) / 1e6:7.2f} MB  gzip {gzip_size(path) / 1e6:6.2f} MB')
    print(f'web: {sounds} sounds as Ogg Vorbis, {videos} ad clips as still pictures, {pictures} pictures as JPEG')
    print(f'web: download {raw / 1e6:.2f} MB, gzip {packed / 1e6:.2f} MB (download_gzip_bytes={packed})')


if __name__ == '__main__':
    main()
