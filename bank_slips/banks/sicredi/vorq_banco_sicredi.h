#pragma once
// Sicredi (748), the credit cooperatives' bank: the nosso número YY/GNNNNN-D (year, generation
// code, five digits and a modulo-11 digit over branch, station and beneficiary code), the printed
// fields, the 44-digit bar code with its free field, the day's remittance file names
// (CCCCCMDD.crm, then .rm2 to .rm9 and .rm0), the CNAB 400 and 240 remittances and return
// readers, and the occurrence and reason tables, which differ between the two layouts.
#include <QDate>

#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoSicredi : public TVorqBancoClass {
public:
    explicit TVorqBancoSicredi(TVorqBanco* AOwner);
    // The CNAB 240 segments Q (Itaú) or P and Q (Sicredi) always say "01", an entry.
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    // The CNAB 240 detail has no fine; the 400 one has.
    bool RemessaLevaMulta(TVorqLayoutRemessa Layout) const override { return Layout != c240; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, const QString& CodMotivo) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    QString GerarRegistroTransacao240(const TVorqTitulo& ATitulo) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;
    void LerRetorno240(const QStringList& ARetorno) override;
    QString CalcularNomeArquivoRemessa() override;

    // The first free remittance name of a day in a folder for a beneficiary code: the first five
    // characters of the code, the month (1-9, "O", "N", "D"), the day, then ".crm", ".rm2" ...
    // ".rm9", ".rm0". Raises "Número máximo de 10 arquivos de remessa alcançado" when all ten exist.
    static QString NomeArquivoRemessaDoDia(const QString& Pasta, const QString& CodigoCedente, const QDate& Dia);

private:
    // The nine digits YY G NNNNN D that the bar code and both remittances carry.
    QString NossoNumeroCompleto(const TVorqTitulo& ATitulo);
};

} // namespace vorq
