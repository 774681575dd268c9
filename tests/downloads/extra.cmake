# The real FTP server (pyftpdlib) and the scripted one of the client's tests.
target_sources(test_downloads PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/ftp/PyFtpServer.cpp
  ${CMAKE_SOURCE_DIR}/tests/ftp/ScriptedFtpServer.cpp)
