#pragma once
// Shared set-up of the NF-e service tests: a component on a temporary folder with the test
// certificate, and a note that passes every business rule at a fixed moment.
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <QDateTime>
#include <memory>

namespace nfetest {

// The fixed "now" the rules are evaluated against.
QDateTime Agora();

// Component with folders under dir, homologation, SP, layout 4.00, OpenSSL + xmlsec, test PFX.
std::unique_ptr<vorq::TVorqNFe> CriarComponente(const zeltest::TempDir& dir);

// A model-55 4.00 note (homologation, SP to SP) with two items, valid for every rule at Agora().
void PreencherNotaValida(TNFe& n);
// An NFC-e 4.00 note valid for every rule at Agora().
void PreencherNFCeValida(TNFe& n);

// xmlsec1 --verify on the signed text; 0 when the command-line tool accepts it.
int VerificarComXmlsec1(const zeltest::TempDir& dir, const QByteArray& xml, QByteArray* err);

// gzip of the bytes (for docZip fixtures).
QByteArray Gzip(const QByteArray& dados);

} // namespace nfetest
