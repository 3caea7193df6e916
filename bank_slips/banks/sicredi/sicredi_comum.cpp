#include "bank_slips/banks/sicredi/sicredi_comum.h"

#include <QDate>

#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_boleto.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/text/texto.h"

namespace vorq::sicredi {

const TVorqCedente& CedenteDo(const TVorqTitulo& titulo, const TVorqBoleto& boleto)
{
    return titulo.VorqBoleto() ? titulo.VorqBoleto()->Cedente() : boleto.Cedente();
}

QString AnoNossoNumero(const TVorqTitulo& titulo)
{
    const QDate d = titulo.DataDocumento.isValid() ? titulo.DataDocumento : QDate(1899, 12, 30);
    return QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

qint64 CentavosDe(double valor) { return zel::cnab::Centavos(zel::cnab::campos::Reais(valor)); }

zel::texto::Moeda Reais(double valor) { return zel::cnab::DeCentavos(CentavosDe(valor)); }

QString Digitos(const QString& texto) { return zel::texto::SomenteDigitos(texto); }

QString Simples(const QString& texto) { return VorqUtil::RemoverAcentos(texto); }

void ChecarDiasProtesto(const TVorqTitulo& titulo, qint64 dias, const QString& banco)
{
    if (dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: o %2 aceita no máximo 99 dias para protesto (informado: %3).")
                              .arg(titulo.NumeroDocumento.trimmed(), banco)
                              .arg(dias));
}

void TomarDocumentoDoArquivo(TVorqCedente& cedente, const QString& documento)
{
    if (!documento.startsWith(QLatin1String("0000000000")))
        cedente.setCNPJCPF(zel::cnab::InscricaoDoRetorno(documento, cedente.TipoInscricao() == pFisica ? pFisica : pOutras,
                                                         cedente.CNPJCPF()));
}

void ErroMotivo(int linha, int ordem, int posicao, const QString& mensagem)
{
    throw EVorqBoleto(QStringLiteral("Linha %1, motivo %2 (posições %3 a %4): %5")
                          .arg(linha)
                          .arg(ordem)
                          .arg(posicao)
                          .arg(posicao + 1)
                          .arg(mensagem));
}

} // namespace vorq::sicredi
