#pragma once
// The batch file enviNFe that a host sends with NFeRecepcao, built from signed NF-e files.
#include <QString>

namespace tv {

enum ResultadoLote : int { LoteFalhou = -1, LoteCancelado = 0, LoteGravado = 1, LoteSemArquivos = 2 };

// The batch number in twelve digits (a minus sign in front of them when negative).
QString NumeroLoteTexto(qint32 numero);
// `arquivoAssinado` empty: every "NFe*assinado.xml" waiting in the signed folder.
int GeraLote(qint32 numero, const QString& arquivoAssinado, bool mostraLista);

} // namespace tv
