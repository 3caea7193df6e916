#pragma once
// Shared set-up of the web-service suites: the component pointed at the local stand-in.
#include "nfe_services/configuracoes_nfe.h"
#include "support/test_support.h"

#include <QString>
#include <QStringList>

namespace nfewstest {

// A schema that accepts any content under the named root element.
QString Schema(const QString& elemento);

// Files matching the filter anywhere under the folder.
QStringList ArquivosSob(const QString& pasta, const QString& filtro);

// Writes the address table into the program's folder (the only place it is read from), one file
// per call in this process, named with the mark; returns its path.
QString GravarTabelaServicos(const QString& marca, const QString& tabela);

// Points the configuration at the address table, trusts the stand-in's CA and writes the
// permissive schemas the services validate against.
void LigarAoStub(vorq::TConfiguracoesNFe& c, const zeltest::TempDir& dir, const QString& ini);

} // namespace nfewstest
