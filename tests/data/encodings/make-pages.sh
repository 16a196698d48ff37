#!/usr/bin/env bash
# Makes the encoded fixture pages of this folder from UTF-8 text with iconv:
# for each encoding, NAME.html (the page) and NAME.edited.html (the same page
# after its P element's title was set to the page's phrase and U+1F600, which
# no legacy encoding holds and so is written as a numeric character reference).
# The pages are stored; run this again only to change them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

page() {  # title, label in the page, phrase, value of the title after the edit
  cat <<PAGE
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=$2">
<title>$1</title>
</head>
<body OnLoad="init()" RequestStart='var greeting = "$3"; return greeting.length() > 0;'>
<h1>$1</h1>
<p class="note" title="$4">$3</p>
</body>
</html>
PAGE
}

# name  iconv-encoding  label  title  phrase
make() {
  local name="$1" encoding="$2" label="$3" title="$4" phrase="$5" bom="${6:-}" smiley="&#128512;"
  [[ -n "$bom" ]] && smiley="😀"
  { printf "$bom"; page "$title" "$label" "$phrase" "$phrase" | iconv -f UTF-8 -t "$encoding"; } >"$name.html"
  { printf "$bom"; page "$title" "$label" "$phrase" "$phrase $smiley" | iconv -f UTF-8 -t "$encoding"; } >"$name.edited.html"
}

make windows-1252 CP1252 iso-8859-1 "Café au lait" "Crème brûlée, 5 € – “très” bien"
make iso-8859-2 ISO-8859-2 iso-8859-2 "Zażółć gęślą jaźń" "Łódź, Kraków, Gdańsk"
make shift_jis CP932 Shift_JIS "日本語のページ" "ようこそ①、表示テスト"
make euc-jp EUC-JP EUC-JP "日本語のページ" "ようこそ、表示テスト"
make iso-2022-jp ISO-2022-JP ISO-2022-JP "日本語のページ" "ようこそ、表示テスト"
make gbk GBK gb2312 "中文网页" "欢迎光临，谢谢"
make big5 BIG5 big5 "繁體中文網頁" "歡迎光臨，謝謝"
make euc-kr EUC-KR euc-kr "한국어 페이지" "어서 오세요, 감사합니다"
make utf-16le UTF-16LE utf-16 "Página de prueba – 日本語" "¡Bienvenido! ようこそ" '\xff\xfe'
make utf-16be UTF-16BE utf-16 "Página de prueba – 日本語" "¡Bienvenido! ようこそ" '\xfe\xff'
# Shift_JIS bytes under a label that says UTF-8: read as UTF-8 (the label
# wins), every byte still written back as it was.
make wrong-label CP932 utf-8 "日本語のページ" "ようこそ、表示テスト"
