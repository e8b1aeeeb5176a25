# Sourced by run-wine-suites.sh. nginx_site FOLDER CERT_DIR FIXTURE_DIR starts nginx
# (Debian's package, as an ordinary process, never the system service) as the real
# HTTP/2 server of the Windows suites, the counterpart of tests/support/nginx_site.cc
# on Linux, which a Windows test cannot start. ALPN offers h2 and http/1.1; two
# servers on free loopback ports serve the same pages (the word query's form
# mapped to a fixture, "slovo=hrad" to a small table):
#   CZT_H2_TEST_PORT        answers at once;
#   CZT_H2_SLOW_HEAD_PORT   answers a HEAD of "/" 2 s late (the echo module's sleep).
# Every request is logged as tests/support/nginx_site.cc logs it (the connection's
# serial number, method, target, protocol, status) to CZT_H2_TEST_LOG, a Z: path.
# nginx's process goes into $PIDS (wine-session.sh ends it).
nginx_site() {
  dir="$1"
  mkdir -p "$dir/tmp" "$dir/site/pages"
  cp "$3/noun_zena.html" "$dir/site/pages/slovo=%C5%BEena.html"
  printf '%s' '<table><tr><th>pád</th><th>jednotné číslo</th><th>množné číslo</th></tr><tr><td>1. pád</td><td>hrad</td><td>hrady</td></tr><tr><td>2. pád</td><td>hradu</td><td>hradů</td></tr><tr><td>3. pád</td><td>hradu</td><td>hradům</td></tr></table>' \
    >"$dir/site/pages/slovo=hrad.html"
  printf '<p>no page for this query</p>' >"$dir/site/pages/default.html"
  fast="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  slow="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  user=""
  [ "$(id -u)" = 0 ] && user="user root;"
  cat >"$dir/nginx.conf" <<EOF
load_module /usr/lib/nginx/modules/ngx_http_echo_module.so;
$user
worker_processes 1;
error_log $dir/error.log warn;
pid $dir/nginx.pid;
events { worker_connections 256; }
http {
  log_format czt '\$connection \$request_method "\$request_uri" \$server_protocol \$status';
  access_log $dir/access.log czt;
  client_body_temp_path $dir/tmp/client_body;
  proxy_temp_path $dir/tmp/proxy;
  fastcgi_temp_path $dir/tmp/fastcgi;
  uwsgi_temp_path $dir/tmp/uwsgi;
  scgi_temp_path $dir/tmp/scgi;
  default_type text/html;
  charset utf-8;
  server_tokens off;
  keepalive_timeout 5s;
  gzip on;
  gzip_min_length 1;
  ssl_certificate $2/server.pem;
  ssl_certificate_key $2/server.key;
  ssl_protocols TLSv1.2 TLSv1.3;
  root $dir/site;
  server {
    listen 127.0.0.1:$fast ssl http2;
    location = / { try_files /pages/\$args.html /pages/default.html; }
  }
  server {
    listen 127.0.0.1:$slow ssl http2;
    location = / {
      if (\$request_method = HEAD) { rewrite ^ /czt-slow-head last; }
      try_files /pages/\$args.html /pages/default.html;
    }
    location = /czt-slow-head { internal; echo_sleep 2; echo ""; }
  }
}
EOF
  /usr/sbin/nginx -p "$dir" -c "$dir/nginx.conf" -g 'daemon off;' >"$dir/output.log" 2>&1 &
  PIDS="$PIDS $!"
  for _ in $(seq 100); do
    python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $slow), 1)" 2>/dev/null && break
    sleep 0.1
  done
  export CZT_H2_TEST_PORT="$fast" CZT_H2_SLOW_HEAD_PORT="$slow" CZT_H2_TEST_LOG="Z:$dir/access.log"
}
