#pragma once
// Banco Safra (422), its own CNAB 400 layout: title check digit (modulo 11, remainder 0 gives
// "1" and 1 gives "0"), printed fields and bar code, CNAB 400 remittance and return and the
// occurrence and rejection tables (safra_tabelas.*). No CNAB 240 layout.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoSafra : public TVorqBancoClass {
public:
    explicit TVorqBancoSafra(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    // Its CNAB 400 detail (the only layout) has no fine.
    bool RemessaLevaMulta(TVorqLayoutRemessa) const override { return false; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;

    // The remittance occurrence code of positions 109-110 ("01" for registering).
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo);
};

} // namespace vorq
