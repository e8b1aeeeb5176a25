/* Preloaded into the real program by a test: libcurl refuses to initialise, as it
   would on a machine where the HTTP client cannot be used. */
int curl_global_init(long flags) {
  (void)flags;
  return 2; /* CURLE_FAILED_INIT */
}
