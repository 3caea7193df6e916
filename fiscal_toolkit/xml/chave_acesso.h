#pragma once
// Access key of the electronic documents, state codes and the field checks of the national
// layouts, plus the small text routines the document writers share.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/text/texto.h"

namespace vorq {

// ---- Access key ------------------------------------------------------------------
// Chave receives "NFe" + 44 digits: cUF(2) AAMM(4) CNPJ(14) mod(2) serie(3) nNF(9) tpEmis(1)
// cNF(8) DV(1). cNF 0: drawn at random (see GerarCodigoNumericoAleatorio); -1: derived from
// nNF (GerarCodigoNumerico); -2: zero. A CPF issuer fills the 14 issuer positions as "000" + CPF.
// Returns false and an empty Chave on any failure, a field too wide for its positions included.
bool GerarChaveAcesso(QString& Chave, int cUF, int cNF, int modelo, int serie, int nNF, int tpEmis,
                      const QDateTime& dEmi, const QString& CNPJ);
bool GerarChaveAcesso(QString& Chave, int cUF, int cNF, int modelo, int serie, int nNF, int tpEmis,
                      const QDate& dEmi, const QString& CNPJ);
// Same, with the arguments in the order the NF-e model uses.
bool GerarChaveAcesso(QString& Chave, int cUF, int cNF, const QString& CNPJCPF, const QDateTime& dEmi,
                      int tpEmis, int nNF, int serie, int modelo);
bool GerarChaveAcesso(QString& Chave, int cUF, int cNF, const QString& CNPJCPF, const QDate& dEmi,
                      int tpEmis, int nNF, int serie, int modelo);

// Layouts before 2.00: no tpEmis digit, a 9-digit cNF.
bool GerarChaveAcessoSemTpEmis(QString& Chave, int cUF, int cNF, int modelo, int serie, int nNF,
                               const QDateTime& dEmi, const QString& CNPJ);
bool GerarChaveAcessoSemTpEmis(QString& Chave, int cUF, int cNF, const QString& CNPJ, const QDateTime& dEmi,
                               int nNF, int serie, int modelo);

// Modulo-11 digit of the first 43 digits; true only when the text holds exactly 43 digits.
bool CalcularDigitoChave(int& Digito, const QString& Chave);
// cNF derived from nNF (always the same for the same number).
int GerarCodigoNumerico(int nNF);
// cNF for a new key: drawn with OpenSSL's generator, never 0 and never equal to nNF.
// Digitos is 8 (layouts 2.00 on) or 9 (older layouts).
int GerarCodigoNumericoAleatorio(int nNF, int Digitos = 8);
// 44 digits, right check digit, state code, year and month, and an issuer that is a valid CNPJ or
// "000" + a valid CPF.
bool ValidarChaveAcesso(const QString& Chave);
// The key's digits in groups of four separated by one blank, as printed on the DANFE.
QString FormatarChaveAcesso(const QString& Chave);
// Raise std::invalid_argument when the digits are not a number.
int ExtrairCodigoNumericoChave(const QString& Chave, double Versao);
int ExtrairDigitoChave(const QString& Chave);
QString ExtrairModeloChave(const QString& Chave);
QString ModeloDaChave(const QString& Chave);
int ExtrairUFChave(const QString& Chave);
bool ValidarAnoMes(const QString& AAMM);

// ---- State codes ---------------------------------------------------------------------
QString CodigoParaSiglaUF(int Codigo);
int SiglaUFParaCodigo(const QString& UF);
bool ValidarCodigoUF(int Codigo);
bool ValidarUF(const QString& UF);

// ---- Layout field checks --------------------------------------------------------------
// 1: listed code; 0: unlisted with a right check digit; -1: wrong check digit. Only -1 means
// invalid: test "ValidarCodigoPais(c) == -1", never use the result as a yes/no.
short ValidarCodigoPais(int cPais);
bool ValidarCodigoMunicipio(int cMun);
bool ValidarItemListaServico(int Item);
bool ValidarModeloNFReferenciada(int Modelo, double Versao);
bool ValidarInscricaoSuframa(const QString& ISUF);
bool ValidarCNPJ(const QString& CNPJ);
bool ValidarCPF(const QString& CPF);
bool ValidarIE(const QString& IE, const QString& UF);

// ---- Text routines ---------------------------------------------------------------------
QString PrepararTextoXML(bool RetirarEspacos, const QString& Texto, bool RetirarAcentos = true,
                         bool TrocarQuebraLinha = true, const QString& QuebraLinha = QStringLiteral(";"));
QString DecodificarEntidadesXML(const QString& Texto);
QString DataHoraParaXML(const QDateTime& DataHora);
QString AjustarNumeroEndereco(bool Ajustar, const QString& Numero);
QString ZerosEsquerdaFixo(qint64 Valor, int Tamanho);
inline constexpr auto& FiltrarDigitos = zel::texto::SomenteDigitos;
template <class T>
T VariantSe(bool Condicao, const T& SeVerdadeiro, const T& SeFalso)
{
    return Condicao ? SeVerdadeiro : SeFalso;
}
QString ExtrairEntre(const QString& Texto, const QString& Inicio, const QString& Fim);
bool TagNaLista(const QString& Tag, const QString& Lista);
int PosicaoAPartirDe(const QString& SubTexto, const QString& Texto, int Inicio = 1);
qint64 HexParaInteiro(const QString& Hex);   // 0 when the text is not hexadecimal
QString HexParaTexto(const QString& Hex);

} // namespace vorq
