#pragma once
// The slip component's two file operations: the remittance writer frames the bank's records into
// a file, the return reader recognises a return file's layout and bank from its first line and
// hands its lines to the bank's reader. TVorqBoleto::GerarRemessa and LerRetorno call these.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace vorq {

class TVorqBoleto;

// Writes the remittance of the component's titles (CNAB 400 or 240 as LayoutRemessa says) and
// returns the file's full name. The folder must be set (never the program's folder); it is
// created when missing. A given NomeArqRemessa is reduced to a plain file name inside it. Nothing
// is written when any record fails.
QString GerarRemessaArquivo(TVorqBoleto& Boleto, int NumeroRemessa);

// Reads a return file: from Dados when given, else from NomeArqRetorno (as given when that file
// exists, else inside DirArqRetorno). Clears the title list first.
void LerRetornoArquivo(TVorqBoleto& Boleto, const QByteArray* Dados = nullptr);

} // namespace vorq
