#pragma once
// The exports that hand their work to the outside NF-e gateway. Each reads its configuration
// values in a fixed order, makes one gateway object for the call and reports a failure with its
// "Erro NN - operation." text.
#include <QString>
#include <optional>

namespace tv {

// AssinarArquivoXML: the gateway's answer, or nothing after the failure dialog.
std::optional<QString> AssinarArquivoXML(const QString& arquivo, const QString& tagUri);
// Has the file signed and checks the signed copy "assinado/N-assinado.xml" beside it was written
// by this call (an older copy is removed first). Returns the signed copy's path, or nothing after
// the failure dialog.
std::optional<QString> AssinaArquivo(const QString& arquivo, const QString& tagUri);
// The signed copy's path of a file "N.xml": "assinado/N-assinado.xml" in the file's folder.
QString CaminhoAssinado(const QString& arquivo);

bool ValidaArquivoXML(const QString& arquivoXml, const QString& schema);
QString NFeRecepcao(const QString& arquivoLote);
bool NfeRetRecepcao(const QString& nRec);
QString ConsultaNFE(const QString& chNFe);
QString ChecaStatusServico();
// Nothing when the justification is too short (after its dialog).
std::optional<QString> NFeCancelamento(const QString& chNFe, const QString& protocolo, const QString& justificativa);
std::optional<QString> NfeInutilizacao(const QString& ano, const QString& numeroInicial, const QString& numeroFinal,
                                       const QString& justificativa);
std::optional<QString> ArquivoDistribuicaoNFe(const QString& chNFe, const QString& nRec);
bool Enviarmail(const QString& emailDest, const QString& assunto, const QString& msg, const QString& pathFile);

// ExecInClientDLL: writes at most `tamanhoSaida` UTF-16 units (the NUL included) into `saida`.
int ExecInClientDLL(int funcao, const QString& entrada, char16_t* saida, int tamanhoSaida);

// The request documents, one line each.
QByteArray PedidoCancelamento(const QString& versao, const QString& ambiente, const QString& chNFe,
                              const QString& protocolo, const QString& justificativa);

} // namespace tv
