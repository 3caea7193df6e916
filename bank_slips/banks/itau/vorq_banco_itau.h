#pragma once
// Banco Itaú (341): the nosso-número DAC by carteira (modulo 10, with or without agency and
// account), the printed fields, the 44-digit bar code, the CNAB 240 and CNAB 400 remittances
// (type-1 with fine record "22", or "61" with message "62" for the direct-mail carteiras), the
// CNAB 240 and 400 return readers and the occurrence and reason tables (itau_tabelas.*). The
// records are declarations on the CNAB record engine; this class holds only what a table cannot
// say.
#include "bank_slips/vorq_banco_class.h"
#include "platform/text/moeda.h"

namespace vorq {

class TVorqBancoItau : public TVorqBancoClass {
public:
    explicit TVorqBancoItau(TVorqBanco* AOwner);
    // The CNAB 240 segments Q (Itaú) or P and Q (Sicredi) always say "01", an entry.
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    // The CNAB 240 detail has no fine; the 400 one sends it in its record 22.
    bool RemessaLevaMulta(TVorqLayoutRemessa Layout) const override { return Layout != c240; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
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

    // Sum of the document values of the CNAB 240 file being written, in reais; the file header
    // starts it at zero and the trailer writes it and clears it.
    double ValorTotalDocs() const { return FValorTotalDocs.ParaDouble(); }

private:
    zel::texto::Moeda FValorTotalDocs;
};

} // namespace vorq
